// The page's drawing: its data and elements, what each step shows of
// every edge, arc and vertex, drafted and written where it changed.
"use strict";
const { playedRun, pageModel, traceByFrame } = require("./page_model.js");
const pageState = require("./page_state.js");
const { DrawLimit } = require("./page_drawing.js");
const { engine } = require("./page_shell.js");
const { storeOf, placeAtEnd } = require("./page_store.js");
const { stepping } = require("./page_stepping.js");

const $ = (id) => document.getElementById(id);
const slider = $("slider");
const svg = $("network");

// The run shown and what the page has of it: its data and model, with
// the model's readings, and its drawing's elements; made anew by drawRun
// for each run the page shows (the first, its own).
const run = {};
// What a step shows of each edge, arc and vertex: its classes, whether
// it is drawn and its texts (an edge's label; a vertex's name, val and
// place), drafted first and written to the page once, where they
// changed, so that a step costs the browser only what it changes.
let drafts = new Map();
// Unused and faint edges lie under the others, so that what the step is
// about is drawn, and found by the pointer, on top.
let under = new Set();
const drawRun = () => {
  // Whether the drawing is new, or the run before's kept.
  const fresh = !svg.querySelector("path.hit");
  const data = playedRun(engine.shownRun() || JSON.parse($("steps").textContent));
  const model = pageModel(data);
  Object.assign(run, model, {
    data, model,
    // The rule's facts, from the program's registry.
    rule: data.rule,
    // The searches take by take and the questions follow the widest
    // search; another rule's page shows its augmentations alone.
    widestRule: data.rule.search === "widest",
    edges: data.edges.map((_, i) => document.getElementById("e" + i)),
    // The arc against each edge that has no edge the other way, for the
    // residual view.
    reverses: data.edges.map((_, i) => document.getElementById("r" + i)),
    indexOf: new Map(data.edges.map(([t, h], i) => [t + " " + h, i])),
    // The network as a whole, its ends too: what the answers given on it
    // belong to, which another network or an edit starts again.
    networkKey: JSON.stringify([data.vertices, data.source, data.sink, data.edges]),
    vertices: new Map([...svg.querySelectorAll(".vertex")].map((g) => [Number(g.id.slice(1)), g])),
    // Beyond this many edges, unused edges are drawn faint and only the
    // frame's path, its bottleneck and the cut keep their labels, unless
    // every label is asked for.
    focus: data.edges.length > 40,
    traced: undefined,
    fresh,
  });
  // Push-relabel's page has a frame for each of its operations, which the
  // page written for it counts as one.
  slider.max = String(run.lastFrame);
  // Every edge and arc answers a pointer or a finger a few pixels beside
  // its line: an invisible wide copy of it lies along it.
  for (const g of fresh ? [...run.edges, ...run.reverses] : []) {
    if (!g) continue;
    const line = g.querySelector("path");
    const hit = line.cloneNode();
    hit.setAttribute("class", "hit");
    hit.removeAttribute("marker-end");
    hit.removeAttribute("marker-start");
    line.after(hit);
  }
  if (fresh) under = new Set();
  // A drawing kept keeps its elements' texts: each draft starts again from
  // what its element shows.
  const before = fresh ? new Map() : drafts;
  drafts = new Map();
  for (const g of [...run.edges, ...run.reverses, ...run.vertices.values()]) {
    if (!g) continue;
    const texts = before.has(g) ? before.get(g).elements : [...g.querySelectorAll("text")];
    const written = { classes: g.getAttribute("class"), display: g.getAttribute("display") ||
                      "inline", texts: texts.map((t) => t.textContent) };
    drafts.set(g, { classes: new Set(g.classList), display: written.display,
                    texts: written.texts.slice(), elements: texts, written });
  }
};
// The edges that a large network's page left undrawn, drawn when asked:
// straight from box to box, under the others.
const drawEveryEdge = () => {
  const first = svg.querySelector(".edge") || svg.querySelector(".vertex");
  const make = (name, attributes) => {
    const made = document.createElementNS(svg.namespaceURI, name);
    for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, String(value));
    return made;
  };
  const box = svg.querySelector(".vertex rect");
  const [halfWidth, halfHeight] = [box.width.baseVal.value / 2, box.height.baseVal.value / 2];
  run.data.edges.forEach(([t, h, c], i) => {
    if (run.edges[i]) return;
    const [x1, y1] = run.data.places[t - 1], [x2, y2] = run.data.places[h - 1];
    const dx = x2 - x1, dy = y2 - y1;
    // Where the line leaves the box of its tail and meets that of its head.
    const s = Math.min(dx ? halfWidth / Math.abs(dx) : Infinity,
                       dy ? halfHeight / Math.abs(dy) : Infinity, 0.5);
    const g = make("g", { class: "edge", id: "e" + i });
    const line = make("path", { d: "M" + (x1 + s * dx) + " " + (y1 + s * dy) + " L" +
                                   (x2 - s * dx) + " " + (y2 - s * dy), "marker-end": "url(#arrow)" });
    const hit = make("path", { d: line.getAttribute("d"), class: "hit" });
    const text = make("text", { x: (x1 + x2) / 2, y: (y1 + y2) / 2 });
    text.textContent = "cap " + c;
    g.append(line, hit, text);
    svg.insertBefore(g, first);
    run.edges[i] = g;
    under.add(g);
    drafts.set(g, { classes: new Set(["edge"]), display: "inline", texts: [text.textContent],
                    elements: [text], written: { classes: "edge", display: "inline",
                                                 texts: [text.textContent] } });
  });
  run.data.drawn = null;
};
// What the step shown has, for the box that a pointer or a tap opens: its
// frame, whose flows and residuals the box finds when it opens, and the
// search's vals and places.
const shownStep = { n: 0, vals: new Map(), places: new Map() };

// The drawn arc of the residual network from a to b: the edge from a to
// b, else the reverse arc of the edge from b to a.
const arcOf = (a, b) => {
  const along = run.indexOf.get(a + " " + b);
  return along !== undefined ? run.edges[along] : run.reverses[run.indexOf.get(b + " " + a)];
};
// The pair an arc of the residual network runs from and to.
const pairOf = (g) => {
  const [t, h] = run.data.edges[Number(g.id.slice(1))];
  return g.id[0] === "e" ? [t, h] : [h, t];
};

const layer = () => {
  const firstVertex = svg.querySelector(".vertex");
  const parts = firstVertex.parentNode;
  for (const g of run.edges) {
    if (!g) continue;
    const low = classes(g).has("unused") || classes(g).has("faint");
    if (low === under.has(g)) continue;
    if (low) { under.add(g); parts.insertBefore(g, parts.querySelector(".edge")); }
    else { under.delete(g); parts.insertBefore(g, firstVertex); }
  }
};
// An edge that a large network's page has not drawn (yet) has no element:
// what a step drafts of it is kept nowhere.
const draftOf = (g) => drafts.get(g) || { classes: new Set(), texts: [] };
const classes = (g) => draftOf(g).classes;
const restyle = (g, ...names) => { draftOf(g).classes = new Set(names); };
const toggle = (g, name, on) => { if (on) classes(g).add(name); else classes(g).delete(name); };
const draw = (g, shown) => { draftOf(g).display = shown ? "inline" : "none"; };
const label = (g, text, at = 0) => { draftOf(g).texts[at] = text; };
const commit = () => {
  for (const [g, d] of drafts) {
    const names = [...d.classes].join(" ");
    if (names !== d.written.classes) g.setAttribute("class", (d.written.classes = names));
    if (d.display !== d.written.display) g.setAttribute("display", (d.written.display = d.display));
    d.texts.forEach((text, i) => {
      if (text !== d.written.texts[i]) d.elements[i].textContent = d.written.texts[i] = text;
    });
  }
};

const showSearch = (vals, places, onPath) => {
  shownStep.vals = vals;
  shownStep.places = places;
  for (const [v, g] of run.vertices) {
    label(g, vals.has(v) ? run.val(vals.get(v)) : "", 1);
    label(g, places.has(v) ? "#" + places.get(v) : "", 2);
    for (const name of ["source-side", "in-tree", "taking", "chosen", "next-take", "wrong",
                        "dead-end"])
      toggle(g, name, false);
    toggle(g, "on-path", onPath.has(v));
  }
};
// The vals and places of a search as it ended; another rule's search has
// neither that the legend tells of.
const showFoundBy = (search, onPath) => {
  const vals = new Map(), places = new Map();
  if (!run.widestRule) { showSearch(vals, places, onPath); return; }
  search.taken.forEach((v, i) => { vals.set(v, search.vals[i]); places.set(v, i + 1); });
  search.reached.forEach((v, i) => vals.set(v, search.vals[search.taken.length + i]));
  showSearch(vals, places, onPath);
};
const noSearch = () => showSearch(new Map(), new Map(), new Set());
// Push-relabel after step n: each vertex's height, and its excess where it
// holds one, where the val would be.
const showHeights = (n) => {
  const { heights, excess } = run.model.operatedAfter(n);
  for (const [v, g] of run.vertices) {
    const held = v !== run.data.source && v !== run.data.sink && excess[v] !== 0;
    label(g, "h " + heights[v] + (held ? " \u00b7 e " + excess[v] : ""), 1);
  }
};
// The phase of augmentation n: the arcs it may not use faded, and with
// Dinic each vertex's level where the val would be.
const showPhase = (n) => {
  const outside = run.model.outsideOfPhase(n);
  run.edges.forEach((g, i) => toggle(g, "outside", outside.has(i)));
  const phase = run.model.phaseOf(n);
  if (!phase || !phase.levels.length) return;
  for (const [v, g] of run.vertices)
    label(g, phase.levels[v] >= 0 ? "level " + phase.levels[v] : "no level", 1);
  const arcs = run.model.currentArcsAt(n);
  if (!arcs) return;
  const path = new Set(run.data.frames[n - 1].path);
  for (const [v, w] of arcs.heads) {
    if (w === null) classes(run.vertices.get(v)).add("dead-end");
    else if (!path.has(v))
      classes(run.edges[run.indexOf.get(v + " " + w) ?? run.indexOf.get(w + " " + v)]).add("current");
  }
};

// The residual network after n augmentations: every arc with residual
// capacity, labelled with it.
const drawResidual = (n) => {
  const residual = run.residualsAfter(n);
  const show = (g, amount) => {
    if (!g) return;
    if (g.id[0] === "r") restyle(g, "edge", "reverse", "residual");
    else restyle(g, "edge", "residual");
    draw(g, amount > 0);
    label(g, amount > 0 ? String(amount) : "");
  };
  run.data.edges.forEach(([t, h], i) => {
    show(run.edges[i], residual.get(t + " " + h));
    show(run.reverses[i], residual.get(h + " " + t));
  });
  return residual;
};

// Frame n in the residual view, with the arcs of the next widest path.
const showResidual = (n) => {
  const after = Math.min(n, run.count);
  drawResidual(n);
  const next = after < run.count ? run.data.frames[after] : null;
  if (next)
    next.path.slice(1).forEach((b, i) => classes(arcOf(next.path[i], b)).add("next"));
  showSearch(new Map(), new Map(), new Set(next ? next.path : []));
  const steps = run.count && run.data.frames[0].operation ? " step" : " augmentation";
  $("caption").textContent = "The residual network after " + after + steps +
    (after === 1 ? "" : "s") + ": every arc with room left, with its residual capacity. " +
    (next && next.operation ? "Next, " + run.model.operationText(after + 1).replace(/^[^:]*: /, "")
      : next ? "The next search finds " + next.path.join(" ") + ", " + next.amount + " wide."
        : "No path from the source to the sink is left: the flow is maximum.");
};

const showFlows = (n) => {
  const frame = n >= 1 && n <= run.count ? run.data.frames[n - 1] : null;
  const looks = run.model.frameLooks(n);
  for (const g of run.reverses) if (g) draw(g, false);
  run.edges.forEach((g, i) => {
    const [names, text] = looks.edges[i];
    restyle(g, ...names);
    draw(g, true);
    label(g, text);
  });
  if (frame && frame.operation) {
    showFoundBy(frame, new Set(frame.path));
    showHeights(n);
    $("caption").textContent = run.model.operationText(n);
  } else if (frame) {
    showFoundBy(frame, new Set(frame.path));
    showPhase(n);
    $("caption").textContent = "Augmentation " + n + " of " + run.count + ": " + frame.amount +
      " along " + frame.path.join(" ") + "." +
      run.model.cancelled(n).map((text) => " " + text).join("") + " Total " + run.totalAfter(n) + "." +
      run.model.phaseText(n) + run.model.currentArcsText(n);
  } else if (n === 0) {
    noSearch();
    $("caption").textContent = "The network: " + run.vertices.size + " vertices, " +
      run.data.edges.length + " edges with their capacities, from source " + run.data.source +
      " to sink " + run.data.sink + ".";
  } else {
    showFoundBy(run.data.last, new Set());
    const side = new Set(run.data.sourceSide);
    for (const [v, g] of run.vertices) toggle(g, "source-side", side.has(v));
    $("caption").textContent = run.data.caption +
      (run.model.cutShortText() ? "." + run.model.cutShortText() : "");
  }
};



// Take k of the shortest or the depth-first rule's search after frame n:
// the vertices taken so far, in their order, each reached from its dad,
// the one taken now and the arcs it reached others along, the queue or the
// stack, and the next to be taken, unless a question asks for it.
const showVisit = (n, k, hideNext) => {
  drawResidual(n);
  const takes = run.model.visitsAfter(n);
  const take = takes[k - 1];
  const order = new Map(takes.slice(0, k).map((t, i) => [t.vertex, i + 1]));
  const found = take.found && n < run.count ? run.data.frames[n].path : [];
  showSearch(new Map(), order, new Set(found));
  found.slice(1).forEach((b, i) => classes(arcOf(found[i], b)).add("next"));
  for (const [v, g] of run.vertices) {
    toggle(g, "in-tree", order.has(v));
    toggle(g, "taking", v === take.vertex);
  }
  for (const [v, dad] of take.dads) classes(arcOf(dad, v)).add("tree");
  for (const u of take.joined) classes(arcOf(take.vertex, u)).add("offer");
  const next = run.rule.search === "queue" ? take.waiting[0] : takes[k] && takes[k].vertex;
  if (next && !take.found && !hideNext) classes(run.vertices.get(next)).add("next-take");
  $("caption").textContent = run.model.visitCaption(n, k);
  const waiting = run.rule.search;
  const item = document.createElement("li");
  item.textContent = waiting + ": " + (take.waiting.join(" ") || "empty");
  $("pass").replaceChildren(item);
};

// Take k of the search after frame n on the residual network it runs on:
// the tree, the arcs that joined it, the vertex taken and its offers.
const showTake = (n, k, hideNext = false) => {
  if (run.model.visitRule) return showVisit(n, k, hideNext);
  const residual = drawResidual(n);
  const step = run.replay(n, k);
  showSearch(step.vals, step.places, new Set());
  for (const [v, g] of run.vertices) {
    toggle(g, "in-tree", step.tree.has(v));
    toggle(g, "taking", v === step.taken);
  }
  for (const [v, dad] of step.dads)
    if (step.tree.has(v)) classes(arcOf(dad, v)).add("tree");
  for (const [i] of step.raised) classes(arcOf(step.taken, i)).add("offer");
  if (!hideNext && step.next > 0) classes(run.vertices.get(step.next)).add("next-take");
  $("caption").textContent = run.takeCaption(k, step, residual, hideNext);
  const pass = $("pass");
  pass.replaceChildren(...run.passLines(step, hideNext).map((line) => {
    const item = document.createElement("li");
    item.textContent = line;
    return item;
  }));
  return step;
};

// Faint unused edges and no labels but those of the frame's path, its
// bottleneck, the cut and the search's arcs, where the network is large.
const quieten = () => {
  const quiet = run.focus && !store.state.labels;
  const kept = ["path", "bottleneck", "cut", "next", "tree", "offer"];
  run.edges.concat(run.reverses).forEach((g) => {
    if (!g) return;
    const has = classes(g);
    const keep = kept.some((c) => has.has(c));
    toggle(g, "faint", quiet && !keep && (has.has("unused") || has.has("residual")));
    toggle(g, "quiet", quiet && !keep);
  });
};

// Another rule's frame n with the lines --trace prints for it, which the
// engine gives for the network shown, once; not on a network too large to
// draw, whose trace would be too.
const showTraceOf = (n) => {
  if (run.traced === undefined) {
    run.traced = null;
    if (!run.widestRule && engine.available && run.data.edges.length <= DrawLimit) {
      try {
        run.traced = traceByFrame(engine.solve(pageState.networkText(store.state.history.present,
                                                                 "dimacs"),
                                           { format: "dimacs", trace: true,
                                             algorithm: run.data.algorithm }).trace, run.data);
      } catch (error) {
        // A network the engine refuses has no trace to show.
      }
    }
  }
  if (!run.traced) return;
  $("pass").replaceChildren(...run.traced[n - 1].map((line) => {
    const item = document.createElement("li");
    item.textContent = line;
    return item;
  }));
};

// Where the page stands, which changes only through the store; each run
// shown is shown where the address says.
const store = storeOf(placeAtEnd(0));
const tooLarge = () => "This search is too large to show take by take: the page holds " +
  run.data.takeRoom.toLocaleString("en") + " takes, raised vals and choices in all.";

const render = (position, hideNext = false) => {
  const { n, k } = position;
  shownStep.n = n;
  $("pass").replaceChildren();
  let takeText = "";
  if (k > 0) {
    showTake(n, k, hideNext);
    takeText = "take " + k + " of " + run.takeCount(n) + " of the search after frame " + n;
  } else {
    if (store.state.residual) showResidual(n); else showFlows(n);
    if (store.state.searches && run.searchAfter(n) && !run.takeCount(n)) takeText = tooLarge();
  }
  if (k === 0 && n >= 1 && n <= run.count) showTraceOf(n);
  quieten();
  layer();
  commit();
  $("take").textContent = takeText;
  const notes = stepping.notes.map((note) => note(position)).filter((text) => text);
  if (notes.length) {
    const caption = $("caption").textContent;
    $("caption").textContent = caption + (/[.)]$/.test(caption) ? " " : ". ") + notes.join(" ");
  }
  $("explanation").hidden = n !== run.lastFrame || store.state.residual || k > 0;
  // The residual network has a legend of its own; a take is drawn on it.
  $("legend").hidden = store.state.residual && k === 0;
  $("residual-legend").hidden = !store.state.residual && k === 0;
  // The run's length is an answer too, until its end is reached.
  const told = n === run.lastFrame || !stepping.untold.some((untold) => untold());
  slider.value = String(n);
  slider.hidden = !told;
  $("frame").textContent = "Frame " + n + (told ? " of " + run.lastFrame : "");
};

module.exports = { $, arcOf, classes, commit, drawEveryEdge, drawResidual, drawRun, label,
                   noSearch, pairOf, quieten, render, restyle, run, shownStep, slider, store,
                   svg, toggle };
