// The controls, the keys, and the page's start, and each run shown after.
// The parts are made once, in this order, which is the order they hear of
// each run and each step in.
"use strict";
const { engine } = require("./page_shell.js");
const { held, picked, stepping } = require("./page_stepping.js");
const { store, $, quieten, commit, slider, run, drawRun, drawEveryEdge,
        render } = require("./page_view.js");
const { show, before, jumpTo, forward, play, playing, stop, toggleSearches, beyond,
        addressed } = require("./page_navigation.js");
const { setExercise, reveal, answerAmount, hasExercise } = require("./page_exercise.js");
const { zoom, fit, shapeBox, readingNote, placeOverDrawing, phone,
        openReadable } = require("./page_zoom.js");
const { printHandout } = require("./page_handout.js");
const { editing, setEditing, editKeys, editable } = require("./page_editor.js");
require("./page_rules.js");
const { comparing, compareWith, toggleCompare } = require("./page_compare.js");
require("./page_practice.js");

// Moves that a question holds back.
const go = (where) => () => { if (!held()) show(where()); };
const toFirst = go(() => ({ n: 0, k: 0 }));
const back = go(() => before(store.state.at));
const toLast = () => jumpTo({ n: run.lastFrame, k: 0 });
$("first").addEventListener("click", toFirst);
$("previous").addEventListener("click", back);
$("next").addEventListener("click", forward);
$("last").addEventListener("click", toLast);
$("play").addEventListener("click", play);
$("speed").addEventListener("change", () => { if (playing()) { stop(); play(); } });
$("zoom-in").addEventListener("click", () => zoom(1.25));
$("zoom-out").addEventListener("click", () => zoom(0.8));
$("zoom-fit").addEventListener("click", fit);
const toggleView = () => {
  if (held()) return;
  store.dispatch({ type: "view", residual: !store.state.residual });
  show(store.state.at);
};
$("view").addEventListener("click", toggleView);
$("search").addEventListener("click", toggleSearches);
const toggleExercise = () => {
  if (editing.on) setEditing(false);
  // The rule beside would show the answers.
  if (!store.state.exercise && comparing()) compareWith(null);
  setExercise(!store.state.exercise);
  show(store.state.at);
};
$("exercise-mode").addEventListener("click", toggleExercise);
$("compare").addEventListener("click", toggleCompare);
$("print").addEventListener("click", printHandout);
$("reveal").addEventListener("click", reveal);
$("amount-form").addEventListener("submit", (event) => {
  event.preventDefault();
  answerAmount();
});
$("all-labels").addEventListener("change", () => {
  store.dispatch({ type: "labels", every: $("all-labels").checked });
});
store.bind((before, after) => {
  if (before.labels === after.labels) return;
  $("all-labels").checked = after.labels;
  quieten();
  commit();
});
$("every-edge").addEventListener("click", () => {
  drawEveryEdge();
  $("every-edge").hidden = true;
  render(store.state.at);
});
slider.addEventListener("input", () => {
  const target = { n: Number(slider.value), k: 0 };
  if (held()) slider.value = String(store.state.at.n);
  else if (beyond(target, store.state.at)) jumpTo(target);
  else show(target);
});
window.addEventListener("hashchange", () => show(addressed()));
// One-key shortcuts work wherever focus is but in a text field; on the
// slider and the speed, the arrows, Home and End are theirs.
document.addEventListener("keydown", (event) => {
  const target = event.target;
  if (target.tagName !== "INPUT" && editKeys(event)) { event.preventDefault(); return; }
  if (event.ctrlKey || event.metaKey || event.altKey) return;
  if (target.tagName === "INPUT" && !["range", "checkbox"].includes(target.type)) return;
  const own = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End"];
  if ((target.tagName === "SELECT" || target.type === "range") && own.includes(event.key))
    return;
  const g = target.closest && target.closest(".vertex, .edge");
  if (g && (event.key === "Enter" || event.key === " ")) {
    event.preventDefault();
    picked(g);
    return;
  }
  const moves = { ArrowLeft: back, ArrowRight: forward, Home: toFirst, End: toLast };
  const keys = { "+": () => zoom(1.25), "=": () => zoom(1.25), "-": () => zoom(0.8), "0": fit,
                 r: toggleView, p: play, s: toggleSearches, e: toggleExercise, c: toggleCompare,
                 d: () => { if (editable) setEditing(!editing.on); } };
  const action = moves[event.key] || keys[event.key];
  if (action) { event.preventDefault(); action(); }
});
// Placed again once the page has its final layout.
window.addEventListener("load", placeOverDrawing);

// A run shown: the page's own, then each network edited, opened or
// solved by another rule. Its drawing is made, every part told, and the
// page stands where the address says.
// `step`: where the run starts, as an address names it (null: at its
// end); none, as the address says.
const showRun = (step) => {
  drawRun();
  for (const told of stepping.runs) told();
  $("labels").hidden = !run.focus;
  $("every-edge").hidden = !run.data.drawn;
  $("print-takes-label").hidden = !run.data.frames.concat([run.data.last]).some((f) => f.takes);
  $("search").hidden = !run.widestRule && !run.model.visitRule;
  $("exercise-mode").hidden = !hasExercise();
  $("controls").hidden = false;
  // Drawn first, so that the page is laid out once, as the step shows it.
  show(addressed(step));
  shapeBox();
  readingNote();
};
showRun();
engine.onShow(showRun);
// Opened, on a screen that is not a phone's (which says to zoom), a dense
// drawing shows the part around the path of the frame shown, or the last
// path at the cut, readable; beside another rule's, it is fitted as that
// one is.
if (!phone.matches && !comparing()) {
  const frame = run.data.frames[Math.min(store.state.at.n, run.count) - 1];
  const path = frame ? frame.path : [run.data.source];
  const places = path.map((v) => run.data.places[v - 1]);
  openReadable([places.reduce((sum, p) => sum + p[0], 0) / places.length,
                places.reduce((sum, p) => sum + p[1], 0) / places.length]);
}
