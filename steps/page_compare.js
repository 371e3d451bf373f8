// Two rules side by side on the network shown: the page's drawing, and
// beside it another rule's, in step (frame n of each, the cut once a run
// has ended), and the table of every rule's work, as --compare gives it.
// The address keeps the rule beside (#compare=dinic).
"use strict";
const { pageModel, playedRun } = require("./page_model.js");
const { pageDrawing } = require("./page_drawing.js");
const { engine, setAddress } = require("./page_shell.js");
const { held, stepping } = require("./page_stepping.js");
const { $, store, run } = require("./page_view.js");
const { address } = require("./page_navigation.js");
const { say } = require("./page_exercise.js");
const { editable, networkShown, networkText, fileMessage } = require("./page_editor.js");

const besideBox = $("side-by-side");
const besideRule = $("compare-with");
$("compare").hidden = !editable;
// The run beside; each rule's run and the table of every rule, each made
// once for the network shown.
let beside = null;
let table = null;
const runs = new Map();
const networkToSolve = () => {
  const network = networkShown();
  return [networkText(network, "dimacs"), { format: "dimacs", name: network.name },
          network.places.flat()];
};

const besideCaption = (run, n) => {
  const { data, heading } = run;
  const count = data.frames.length;
  if (n === 0) return heading + ": the network.";
  if (n > count) {
    const pushes = data.operations && data.operations.filter((o) => o[0] === "p").length;
    const work = pushes ? pushes + " push" + (pushes === 1 ? "" : "es") :
      count ? count + " augmentation" + (count === 1 ? "" : "s") : "";
    return heading + ": maximum flow " + data.total + " = capacity of the cut " + data.cut +
      (work ? ", after " + work : "") + ".";
  }
  const frame = data.frames[n - 1];
  if (frame.operation) return heading + ": " + pageModel(data).operationText(n);
  return heading + ": augmentation " + n + " of " + count + ", " + frame.amount + " along " +
    frame.path.join(" ") + ".";
};
// Frame n of the page, and the frame of the run beside in step with it:
// drawn once, then changed where a step or another rule changes it (every
// rule's run has the same drawing of the network).
let drawn = null;
const drawBeside = ({ n }) => {
  if (!beside) return;
  const count = beside.data.frames.length;
  const shownAt = n >= run.lastFrame ? count + 1 : Math.min(n, count + 1);
  const looks = beside.model.frameLooks(shownAt);
  if (!drawn) {
    const svg = pageDrawing.frameOf(document, "other", beside, looks, networkShown().names);
    $("other").replaceWith(svg);
    drawn = { looks, edges: looks.edges.map((_, e) => svg.querySelector("#e" + e)),
              vertices: looks.vertices.map((_, i) => svg.querySelector("#v" + (i + 1))) };
  } else {
    looks.edges.forEach(([classes, label], e) => {
      const [wasClasses, wasLabel] = drawn.looks.edges[e];
      const g = drawn.edges[e];
      if (!g) return;
      const names = classes.join(" ");
      if (names !== wasClasses.join(" ")) g.setAttribute("class", names);
      if (label !== wasLabel) g.querySelector("text").textContent = label;
    });
    looks.vertices.forEach((classes, i) => {
      if (classes !== drawn.looks.vertices[i]) drawn.vertices[i].setAttribute("class", classes);
    });
    drawn.looks = looks;
  }
  $("other-caption").textContent = besideCaption(beside, shownAt);
};

const cellsOf = (row) => [row.maximum_flow, row.augmentations, row.phases, row.pushes,
                          row.relabels, row.arcs_examined, row.milliseconds.toFixed(3)];
const drawTable = () => {
  const rows = table.map((row) => {
    const line = document.createElement("tr");
    line.classList.toggle("shown", row.algorithm === run.data.algorithm);
    line.classList.toggle("beside", beside !== null && row.algorithm === beside.data.algorithm);
    const name = document.createElement("td");
    const choose = document.createElement("button");
    choose.textContent = row.algorithm;
    choose.title = "draw " + row.algorithm + " beside";
    choose.addEventListener("click", () => compareWith(row.algorithm));
    name.append(choose);
    line.append(name, ...cellsOf(row).map((value) => {
      const cell = document.createElement("td");
      cell.textContent = value === null ? "-" : String(value);
      return cell;
    }));
    return line;
  });
  $("comparison").querySelector("tbody").replaceChildren(...rows);
};

// The run of `algorithm` on the network shown, solved once, with the table
// of every rule; null where there is none, or it cannot be solved (said).
const solvedBeside = (algorithm) => {
  if (!algorithm) return null;
  const [text, options, places] = networkToSolve();
  try {
    if (!runs.has(algorithm)) {
      const solved = engine.runOf(text, { ...options, algorithm }, places);
      const data = playedRun(solved.data);
      runs.set(algorithm, { ...solved, data, model: pageModel(data) });
    }
    if (!table) table = engine.compare(text, options);
    return runs.get(algorithm);
  } catch (error) {
    fileMessage.textContent = error.message;
    fileMessage.hidden = false;
    return null;
  }
};
// The rule beside is the place's; this view shows its run, but at the
// page's start, whose first step draws it; the address says so.
let starting = false;
const showBeside = () => {
  beside = solvedBeside(store.state.beside);
  document.body.classList.toggle("comparing", beside !== null);
  besideBox.hidden = $("comparison").hidden = beside === null;
  $("compare").setAttribute("aria-pressed", String(beside !== null));
  if (beside) {
    besideRule.value = beside.data.algorithm;
    if (!starting) drawBeside(store.state.at);
    drawTable();
  }
  if (!starting) setAddress(address());
};
store.bind((before, after) => { if (before.beside !== after.beside) showBeside(); });
// Draws `algorithm` beside the page's rule, or ends the comparison (null).
const compareWith = (algorithm) => {
  store.dispatch({ type: "beside", rule: solvedBeside(algorithm) ? algorithm : null });
};
// The rule beside is another than the page's: the next in the list.
const otherRule = () => {
  const names = [...besideRule.options].map((option) => option.value);
  return names[(names.indexOf(run.data.algorithm) + 1) % names.length];
};
const toggleCompare = () => {
  if (!editable || held()) return;
  if (!beside && store.state.exercise) {
    say("Two rules side by side would show the answers: leave exercise mode first.");
    return;
  }
  compareWith(beside ? null : otherRule());
};
besideRule.addEventListener("change", () => compareWith(besideRule.value));
stepping.shown.push(drawBeside);
stepping.address.push(() => (beside ? "&compare=" + beside.data.algorithm : ""));
// Each run shown is another network, or another rule: the runs beside are
// solved again, the rule beside kept; at the page's start, the rule the
// address names.
let addressRead = false;
stepping.runs.push(() => {
  runs.clear();
  table = null;
  drawn = null;
  starting = true;
  const before = store.state.beside;
  if (!addressRead) {
    addressRead = true;
    const named = new URLSearchParams(location.hash.slice(1)).get("compare");
    const known = editable && [...besideRule.options].some((option) => option.value === named);
    store.dispatch({ type: "beside", rule: known ? named : null });
  }
  if (store.state.beside === before) showBeside();
  starting = false;
});

const comparing = () => beside !== null;

module.exports = { compareWith, comparing, toggleCompare };
