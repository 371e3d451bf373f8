// The page and its engine (base64, in the element #engine), which
// window.maxflow and the editor use: the page of any network, shown in
// place of this one, and this page as a file. Without the engine (a page
// built without it, or a browser without WebAssembly) the page plays the
// run it carries, and nothing more.
"use strict";
const { wasmEngine } = require("./page_engine.js");
const { pageDrawing } = require("./page_drawing.js");

// Writes the page's address (its fragment, "#..."; "" for none), where it
// changed: the browser takes milliseconds to replace even the same one,
// which each step and each edit did.
const setAddress = (fragment) => {
  if (location.hash === fragment) return;
  history.replaceState(null, "", fragment || location.pathname);
};

const engine = (() => {
  const source = document.getElementById("engine");
  const { available, call, solve, compare, generate, digest } =
    wasmEngine(source ? source.textContent.trim() : "");
  // What the page does with each network shown, once its texts and
  // drawing are the new run's (page.js).
  let shownBy = null;
  const onShow = (handler) => { shownBy = handler; };
  // The body of the page as it was written, before its script changed it,
  // which "save page" writes.
  const pristine = document.body.cloneNode(true);
  // Its drawing stands apart: each network shown draws its own, and copying
  // this one into every copy of the body would cost as much as drawing it.
  const ownDrawing = pristine.querySelector("#network");
  ownDrawing.replaceWith(ownDrawing.cloneNode(false));
  // The run of the network shown (null for the page's own), and its data
  // as the engine wrote it, which the page holds as its own.
  let shown = null, shownData = "";
  // What the run shown was made from.
  let shownAsked = null;
  // The warnings of the network shown, which the page says.
  let warnings = [];
  // Shows the page of the network's run, which the engine solves; `places`
  // keeps the vertices where the page had them.
  const show = (text, asked, places) => {
    // The drawing shown stays where the run's has its shape.
    const made = call("run", text, { ...asked, shape: shown ? shown.shape : "" }, places);
    // An edit is shown only where it reads as it looks, as --strict has it.
    if (asked.strict && made.warnings.length) throw new Error(made.warnings.join("\n"));
    const run = JSON.parse(made.result);
    const dataAt = made.result.indexOf("\n\"data\":") + 8;
    const sameDrawing = shown !== null && pageDrawing.shapeOf(shown) === pageDrawing.shapeOf(run);
    shown = run;
    shownAsked = { text, options: asked, places };
    shownData = made.result.slice(dataAt, made.result.length - 1);
    pageDrawing.fill(document.body, run, shownData, sameDrawing);
    document.title = pageDrawing.titleOf(run);
    // A rule too slow for the page is shown by the widest path, which the
    // run says.
    warnings = run.instead ? made.warnings.concat([run.instead]) : made.warnings;
    // A new run starts at its end (null), or at the step asked, with the
    // page's other settings kept.
    shownBy(asked.step === undefined ? null : String(asked.step));
  };
  // This page with the network shown in it, as one file, and the names of
  // its vertices, which no network file holds (page_editor.js reads them).
  const pageText = (names) => {
    const body = pristine.cloneNode(true);
    // A run that kept the drawing before it came without its own.
    if (shown && shown.network === null)
      shown.network = runOf(shownAsked.text, shownAsked.options, shownAsked.places).network;
    if (shown) pageDrawing.fill(body, shown, shownData);
    else body.querySelector("#network").replaceWith(ownDrawing.cloneNode(true));
    const kept = document.createElement("script");
    kept.type = "application/json";
    kept.id = "vertex-names";
    kept.textContent = JSON.stringify(names).replace(/</g, "\\u003c");
    const earlier = body.querySelector("#vertex-names");
    if (earlier) earlier.remove();
    body.querySelector("#steps").before(kept, "\n");
    return "<!DOCTYPE html>\n<html lang=\"en\">" + document.head.outerHTML + "\n" +
      body.outerHTML + "\n</html>\n";
  };
  // What the editor keeps from one run shown to the next: its own fields
  // (page_editor.js).
  const editing = { on: false, typing: "", opened: false,
                    unsaved: false, said: "", addressed: false, offered: false,
                    commanding: false, ruled: false, exercised: null,
                    practice: null, keptKey: null, placeBefore: null };
  // The engine made ready, so that the first edit waits for no compiling.
  const warm = () => { if (available) call("solve", "p max 2 0\nn 1 s\nn 2 t\n", { format: "dimacs" }); };
  // The run of a network, as the page draws it, without showing it.
  const runOf = (text, options, places) => JSON.parse(call("run", text, options, places).result);
  // The data of the run shown, as read when it was shown; null for the
  // page's own, which its script holds.
  const shownRun = () => shown && shown.data;
  return { available, solve, compare, generate, digest, runOf, show, onShow, pageText, warm,
           editing, warnings: () => warnings, shownRun };
})();

module.exports = { engine, setAddress };
