"use strict";
// Where the page stands, as one value, and the only way it changes:
// apply(place, action) gives the place after the action, and a store holds
// the place and tells each view bound to it the place before and after.
// Nothing here touches the page (node --test runs it).
//
// A place is { at: { n, k }, residual, searches, exercise, labels, zoom,
// rule, beside, formats }: frame n, or take k (from 1) of the search that
// runs after it; whether the residual network is shown; whether stepping
// goes through the takes of each search; whether the page is in exercise
// mode, which asks before it shows; whether a large network shows every
// label; the part of the drawing in view ({ x, y, width, height }; null,
// the whole); the rule that solves the network (an edit, a file opened;
// "", the program's own), and the rule drawn beside it, or null; the
// formats a file is opened in and a network saved in; and the network
// shown with its history (page_state.js: { past, present, future }; null
// before the page's first run).
const placeAtEnd = (lastFrame) => ({ at: { n: lastFrame, k: 0 }, residual: false,
                                     searches: false, exercise: false, labels: false,
                                     zoom: null, rule: "", beside: null,
                                     formats: { open: "maxflow", save: "maxflow" },
                                     history: null });

const apply = (place, action) => {
  switch (action.type) {
    case "go": return { ...place, at: { n: action.n, k: action.k } };
    case "view": return { ...place, residual: action.residual };
    case "searches": return { ...place, searches: action.open };
    case "mode": return { ...place, exercise: action.exercise };
    case "labels": return { ...place, labels: action.every };
    case "zoom": return { ...place, zoom: action.view && { ...action.view } };
    case "rule": return { ...place, rule: action.rule };
    case "beside": return { ...place, beside: action.rule };
    case "history": return { ...place, history: action.history };
    case "format": return { ...place, formats: { ...place.formats, [action.of]: action.format } };
    default: throw new Error("the page has no action " + JSON.stringify(action.type));
  }
};

const storeOf = (initial) => {
  let state = initial;
  const views = [];
  return {
    get state() { return state; },
    bind(view) { views.push(view); },
    dispatch(action) {
      const before = state;
      state = apply(state, action);
      for (const view of views) view(before, state);
    },
  };
};

module.exports = { placeAtEnd, apply, storeOf };
