// Stepping through the frames and the takes of the searches, the page's
// address, and play; what the other parts do as it steps they say through
// `stepping`.
"use strict";
const { setAddress } = require("./page_shell.js");
const { stepping, held } = require("./page_stepping.js");
const { render, store, $, run } = require("./page_view.js");

// The toggles say what the place shows.
store.bind((before, after) => {
  if (before.residual !== after.residual)
    $("view").setAttribute("aria-pressed", String(after.residual));
  if ((before.at.k > 0) !== (after.at.k > 0))
    $("search").setAttribute("aria-pressed", String(after.at.k > 0));
});
const redraw = () => { if (!stepping.redraws.some((again) => again())) render(store.state.at); };

const address = () => {
  const { at, residual } = store.state;
  return "#step=" + at.n + (at.k ? "." + at.k : "") + (residual && !at.k ? "&view=residual" : "") +
    stepping.address.map((part) => part()).join("");
};

const show = (position) => {
  const n = Math.max(0, Math.min(run.lastFrame, position.n));
  const k = run.takeCount(n) ? Math.max(0, Math.min(run.takeCount(n), position.k || 0)) : 0;
  store.dispatch({ type: "go", n, k });
  for (const told of stepping.shown) told(store.state.at);
  render(store.state.at);
  setAddress(address());
};

// The next step, unless a question comes before it. Returns false where
// the page stays.
const forward = () => {
  if (held()) return false;
  const next = after(store.state.at);
  if (stepping.asks.some((ask) => ask(next))) return false;
  show(next);
  return true;
};

// A jump ahead (End, the slider) passes no question unasked: the parts
// whose questions it would pass ask first.
const beyond = (a, b) => a.n > b.n || (a.n === b.n && a.k > b.k);
const jumpTo = (target) => {
  if (held()) return;
  const { at } = store.state;
  const passed = [];
  for (let next = after(at); !beyond(next, target) && beyond(next, at); next = after(next))
    passed.push(next);
  if (stepping.skips.some((skip) => skip(passed, target))) return;
  show(target);
};

// Where the address says the page stands, and what it shows, with `step`
// in place of its step where one is given (null for none: a new run at
// its end): where a part starts the page (an exercise, at its first
// question), there.
const addressed = (step) => {
  const fields = new Map(location.hash.slice(1).split("&").map((f) => f.split("=")));
  if (step === null) fields.delete("step");
  else if (step !== undefined) fields.set("step", step);
  store.dispatch({ type: "view", residual: fields.get("view") === "residual" });
  const starts = stepping.addressed.map((read) => read(fields)).filter((start) => start);
  if (starts.length) return starts[0];
  const match = /^(\d+)(?:\.(\d+))?$/.exec(fields.get("step") || "");
  if (!match) return { n: run.lastFrame, k: 0 };
  if (match[2]) store.dispatch({ type: "searches", open: true });
  return { n: Number(match[1]), k: match[2] ? Number(match[2]) : 0 };
};


const after = (position) => run.model.after(position, store.state.searches);
const before = (position) => run.model.before(position, store.state.searches);

// Into the search after the frame shown (at the cut, the last one), and
// the takes of every search on the way; or out of the search shown, and
// the frames only.
const toggleSearches = () => {
  if (held() || (!run.widestRule && !run.model.visitRule)) return;
  const { at } = store.state;
  const open = at.k === 0;
  store.dispatch({ type: "searches", open });
  const n = at.n === run.lastFrame && open ? run.count : at.n;
  show(open && run.takeCount(n) ? { n, k: 1 } : { n: at.n, k: 0 });
};

// Play: a step at the chosen speed, up to the cut, where it stops; and
// at a question in exercise mode.
let timer = null;
const stop = () => {
  clearInterval(timer);
  timer = null;
  $("play").textContent = "play";
};
const play = () => {
  if (timer) { stop(); return; }
  if (held()) return;
  if (store.state.at.n === run.lastFrame) show({ n: 0, k: 0 });
  $("play").textContent = "pause";
  timer = setInterval(() => {
    if (!forward() || store.state.at.n === run.lastFrame) stop();
  }, 1000 / Number($("speed").value));
};
// Another run shown plays nothing of this one.
stepping.runs.push(stop);

const playing = () => timer !== null;

module.exports = { address, addressed, before, beyond, forward, jumpTo, play, playing, redraw,
                   show, stop, toggleSearches };
