"use strict";
// The page's place as one value: apply gives the place after each action
// and leaves the one before as it was; the store tells its views the
// place before and after (node --test).
const test = require("node:test");
const assert = require("node:assert");
const { placeAtEnd, apply, storeOf } = require("../steps/page_store.js");

test("each action changes its part of the place alone, and a copy", () => {
  const start = Object.freeze(placeAtEnd(9));
  const cases = [
    [{ type: "go", n: 3, k: 2 }, { at: { n: 3, k: 2 } }],
    [{ type: "view", residual: true }, { residual: true }],
    [{ type: "searches", open: true }, { searches: true }],
    [{ type: "mode", exercise: true }, { exercise: true }],
    [{ type: "labels", every: true }, { labels: true }],
    [{ type: "rule", rule: "shortest" }, { rule: "shortest" }],
    [{ type: "beside", rule: "dinic" }, { beside: "dinic" }],
    [{ type: "history", history: { past: [], present: "network", future: [] } },
     { history: { past: [], present: "network", future: [] } }],
    [{ type: "zoom", view: { x: 1, y: 2, width: 3, height: 4 } },
     { zoom: { x: 1, y: 2, width: 3, height: 4 } }],
    [{ type: "format", of: "save", format: "dimacs" }, { formats: { open: "maxflow", save: "dimacs" } }],
  ];
  for (const [action, changed] of cases) {
    const after = apply(start, action);
    assert.deepStrictEqual(after, { ...start, ...changed }, action.type);
    assert.deepStrictEqual(start, placeAtEnd(9), action.type + " leaves the place before");
  }
  assert.throws(() => apply(start, { type: "jump" }), /no action "jump"/);
});

test("the store's views hear of each change, the place before and after", () => {
  const store = storeOf(placeAtEnd(4));
  const heard = [];
  store.bind((before, after) => heard.push([before.at.n, after.at.n, after.residual]));
  store.dispatch({ type: "go", n: 1, k: 0 });
  store.dispatch({ type: "view", residual: true });
  assert.deepStrictEqual(heard, [[4, 1, false], [1, 1, true]]);
  assert.deepStrictEqual(store.state.at, { n: 1, k: 0 });
});
