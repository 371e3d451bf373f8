// The printed handout.
// The handout: every frame, and with "print the takes too" every take, on
// a landscape sheet of its own, made for printing and taken away after.
// Its labels print 8 pt high (11 CSS pixels): where the whole network is
// too large for that, each sheet with a path is followed by one of the
// part around the path.
"use strict";
const { stepping } = require("./page_stepping.js");
const { $, svg, render, store, run } = require("./page_view.js");
const { redraw } = require("./page_navigation.js");
const { whole } = require("./page_zoom.js");
const { showBefore } = require("./page_exercise.js");

const handoutLimit = 300;
// A sheet's drawing in CSS pixels, 25.5 cm by 13 cm, as the print style
// has it.
const sheet = { width: (25.5 * 96) / 2.54, height: (13 * 96) / 2.54 };
const printedLabel = 11;
// Beyond this size, in the drawing's units, labels would cover it.
const largestLabel = 40;
const labelFor = (box) =>
  printedLabel / Math.min(sheet.width / box.width, sheet.height / box.height);
const sheetsToPrint = () => {
  const withTakes = $("print-takes").checked;
  const next = (p) => (withTakes && p.k < run.takeCount(p.n) ? { n: p.n, k: p.k + 1 }
                                                          : { n: p.n + 1, k: 0 });
  const sheets = [];
  for (let p = { n: 0, k: 0 }; p.n <= run.lastFrame; p = next(p)) sheets.push(p);
  return sheets;
};
const tooLargeToRead = () => labelFor(whole) > largestLabel;
// The path a sheet shows: its augmentation's, or in a take the one its
// search finds.
const pathOf = ({ n, k }) => {
  const frame = k > 0 ? (n < run.count ? run.data.frames[n] : null) : (n >= 1 && n <= run.count ?
    run.data.frames[n - 1] : null);
  return frame ? frame.path : [];
};
// The part of the drawing around the vertices, in the sheet's
// proportions.
const around = (path) => {
  const boxes = path.map((v) => run.vertices.get(v).querySelector("rect").getBBox());
  const left = Math.min(...boxes.map((b) => b.x)) - 60;
  const top = Math.min(...boxes.map((b) => b.y)) - 60;
  let width = Math.max(...boxes.map((b) => b.x + b.width)) + 60 - left;
  let height = Math.max(...boxes.map((b) => b.y + b.height)) + 60 - top;
  const aspect = sheet.width / sheet.height;
  if (width / height < aspect) width = height * aspect; else height = width / aspect;
  return { x: left, y: top, width, height };
};
const picture = (box, label) => {
  const clone = svg.cloneNode(true);
  clone.setAttribute("viewBox", [box.x, box.y, box.width, box.height].join(" "));
  clone.style.setProperty("--label", label + "px");
  for (const g of clone.querySelectorAll("[display='none']")) g.remove();
  for (const g of clone.querySelectorAll("[id]")) g.removeAttribute("id");
  clone.removeAttribute("id");
  return clone;
};
const paragraph = (text) => {
  const p = document.createElement("p");
  p.textContent = text;
  return p;
};
// In exercise mode the handout asks, a sheet for each augmentation with the
// residual network before it, up to the question the page asks next: the
// sheet of a later one would show the answers before it. "print the key"
// prints the answers, the frames as they are.
let printingKey = false;
// Sheets that other parts add after the handout's own, each told the
// handout, the label size and whether the key is printed.
const handoutExtras = [];
// A part whose question is open prints it alone, as the page draws it: a
// frame's sheet would show its answer. Each of `handoutQuestions` may fill
// the handout with its own (and says so), told the label size.
const handoutQuestions = [];
// The handout made, in the page until it is printed.
const finish = (handout) => {
  for (const element of handout.querySelectorAll("[id]")) element.removeAttribute("id");
  handout.id = "handout";
  document.body.append(handout);
};
// Push-relabel's question of each step, asked of the step before, which
// shows every height and excess.
const stepQuestion = (n) => "Question " + n + ": after step " + (n - 1) + ", each vertex " +
  "with its height (h) and the excess it holds (e), what does push-relabel do next: which " +
  "vertex does it work on, and along which arc does it push, and how much, or to what height " +
  "is it relabelled? (Or are the heights set again, or a gap closed?)";
const makeQuestions = (handout, label) => {
  const steps = run.count > 0 && Boolean(run.data.frames[0].operation);
  const asked = Math.min(store.state.at.n + 1, run.count + 1);
  for (let n = 1; n <= asked; n++) {
    if (steps) render({ n: n - 1, k: 0 }); else showBefore(n, [run.data.source]);
    const page = document.createElement("div");
    page.className = "sheet";
    if (n === 1) page.append($("title").cloneNode(true));
    if (steps) {
      page.append(paragraph(stepQuestion(n)), picture(whole, label));
      handout.append(page);
      continue;
    }
    page.append(paragraph("Question " + n + ": in the residual network after " + (n - 1) +
      (n === 1 ? " augmentations (the network itself)" : n === 2 ? " augmentation" :
       " augmentations") + ", find the next " +
      (run.widestRule ? "widest path" : "path by the " + run.data.algorithm + " rule") +
      " from the source " + run.data.source +
      " to the sink " + run.data.sink + ", its bottleneck arc and the flow it carries; or say " +
      "that there is none."), picture(whole, label));
    if (n === 1) page.append($("residual-legend").cloneNode(true));
    handout.append(page);
  }
  if (asked <= run.count) {
    handout.lastChild.append(paragraph("Then go on the same way, from your own answers, " +
      (steps ? "until no vertex but the source and the sink holds an excess." :
       "until no path from the source to the sink is left.")));
  }
};
const makeHandout = () => {
  const handout = document.createElement("section");
  const label = Math.min(labelFor(whole), largestLabel);
  if (!printingKey && handoutQuestions.some((asked) => asked(handout, label))) {
    finish(handout);
    return;
  }
  if (store.state.exercise && !printingKey) {
    makeQuestions(handout, label);
    for (const extra of handoutExtras) extra(handout, label, false);
    redraw();
    finish(handout);
    return;
  }
  const sheets = sheetsToPrint();
  const kept = sheets.length > handoutLimit
    ? sheets.slice(0, handoutLimit - 1).concat(sheets.slice(-1)) : sheets;
  const tooLarge = tooLargeToRead();
  kept.forEach((p, i) => {
    render(p);
    const page = document.createElement("div");
    page.className = "sheet";
    if (i === 0) {
      const title = $("title").cloneNode(true);
      if (printingKey) title.textContent = "The answers: " + title.textContent;
      page.append(title);
    }
    const caption = $("caption").cloneNode(true);
    caption.className = "caption";
    page.append(paragraph($("frame").textContent + ($("take").textContent ? ", " +
      $("take").textContent : "")), caption, picture(whole, label));
    if (p.k > 0) page.append($("pass").cloneNode(true));
    if (i === 0) page.append($("legend").cloneNode(true));
    if (p.n === run.lastFrame) page.append($("explanation").cloneNode(true));
    const path = pathOf(p);
    if (tooLarge) {
      page.append(paragraph("The network is too large for its numbers to be read on " +
        "paper whole" + (path.length ? ": the next sheet shows the part around the path."
                                     : "; the page itself zooms in on any part.")));
    }
    if (i === kept.length - 1 && kept.length < sheets.length) {
      page.append(paragraph("The handout holds the first " + (handoutLimit - 1) + " of " +
        sheets.length + " steps and the last."));
    }
    handout.append(page);
    if (tooLarge && path.length) {
      const detail = document.createElement("div");
      detail.className = "sheet";
      const box = around(path);
      detail.append(paragraph($("frame").textContent + ": the part around the path " +
        path.join(run.arrow)), picture(box, Math.min(labelFor(box), largestLabel)));
      handout.append(detail);
    }
  });
  for (const extra of handoutExtras) extra(handout, label, printingKey);
  // The sheets drew the page's frames: the step shown is drawn again.
  redraw();
  finish(handout);
};
// Before a large handout is built, the page says what printing gives,
// and a second press prints it.
let warned = false;
const printHandout = () => {
  const sheets = sheetsToPrint().length * (tooLargeToRead() ? 2 : 1);
  const printed = Math.min(sheets, handoutLimit * (tooLargeToRead() ? 2 : 1));
  const note = $("print-note");
  if (!warned && (sheets > 40 || printed * svg.querySelectorAll("*").length > 400000)) {
    warned = true;
    note.textContent = "Printing makes " + printed + " sheets" + (printed < sheets
      ? ", the first of " + sheets : "") + ", each with the whole network of " + run.vertices.size +
      " vertices. Press print again to print them.";
    note.hidden = false;
    return;
  }
  warned = false;
  note.hidden = true;
  window.print();
};
const dropHandout = () => { if ($("handout")) $("handout").remove(); };
$("print-key").addEventListener("click", () => {
  printingKey = true;
  try { window.print(); } finally { printingKey = false; }
});
window.addEventListener("beforeprint", () => { dropHandout(); makeHandout(); });
window.addEventListener("afterprint", dropHandout);

module.exports = { handoutExtras, handoutQuestions, paragraph, picture, printHandout };
