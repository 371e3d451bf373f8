// The page of a network drawn from its run, as the engine hands it back
// (StepRecorder::writeRun): the page's texts, and the drawing of its last
// frame, the minimum cut, which the page shows without its script too.
// The page's view (page_view.js) then draws each step on it.
"use strict";
const { pageModel } = require("./page_model.js");

const pageDrawing = (() => {
  // The drawings' namespace, as the page's arrowhead has it.
  const svgSpace = document.getElementById("markers").namespaceURI;
  const element = (document, name, attributes, text) => {
    const made = document.createElementNS(svgSpace, name);
    for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
    if (text !== undefined) made.textContent = text;
    return made;
  };
  // As the program writes a number, "-0.0" too.
  const number = (value) => (Object.is(value, -0) ? "-" : "") + value.toFixed(1);

  // An edge's group, and its reverse arc's where it has one.
  const edgeElements = (document, drawing, e, classes, label) => {
    const [x, y] = drawing.labels[e];
    const g = element(document, "g", { class: classes, id: "e" + e });
    g.append(element(document, "path", { d: drawing.curves[e], "marker-end": "url(#arrow)" }),
             element(document, "text", { x: number(x), y: number(y) }, label));
    const reverse = drawing.reverses[e];
    if (!reverse) return [g];
    const [dx, dy, lx, ly] = reverse;
    const r = element(document, "g", { class: "edge reverse", id: "r" + e, display: "none" });
    r.append(element(document, "path", { d: drawing.curves[e], "marker-start": "url(#arrow)",
                                         transform: "translate(" + number(dx) + " " + number(dy) + ")" }),
             element(document, "text", { x: number(lx), y: number(ly) }, ""));
    return [g, r];
  };
  const vertexElement = (document, drawing, v, classes, [name, val, order]) => {
    const [x, y] = drawing.places[v - 1];
    const [width, height] = drawing.box;
    const g = element(document, "g", { class: classes, id: "v" + v });
    g.append(element(document, "rect", { x: number(x - width / 2), y: number(y - height / 2),
                                         width: number(width), height: number(height), rx: "12" }),
             element(document, "text", { class: "name", x: number(x), y: number(y - 4) }, name),
             element(document, "text", { class: "val", x: number(x), y: number(y + 16) }, val),
             element(document, "text", { class: "order", x: number(x + width / 2 - 5),
                                         y: number(y - height / 2 + 13) }, order));
    return g;
  };
  const drawingOf = (document, id, drawing) => element(document, "svg", {
    id, role: "img", "aria-label": "the network",
    viewBox: "0 0 " + number(drawing.width) + " " + number(drawing.height) });
  const endOf = (v, data) => (v === data.source ? " source" : v === data.sink ? " sink" : "");

  // The network at the end of the run: each edge's flow of its capacity,
  // saturated or unused, the cut's edges and side; with the widest rule,
  // the vals and the order of the last search.
  const networkOf = (document, run) => {
    const { data, flows: flow } = run;
    const drawing = { ...run.drawing, places: data.places };
    const model = pageModel(data);
    const side = new Set(data.sourceSide);
    const cut = new Set(data.cutEdges);
    const svg = drawingOf(document, "network", drawing);
    const drawn = data.drawn && new Set(data.drawn);
    data.edges.forEach(([, , c], e) => {
      if (drawn && !drawn.has(e)) return;
      const f = flow[e];
      const classes = "edge" + (f === c ? " saturated" : f === 0 ? " unused" : "") +
        (cut.has(e) ? " cut" : "");
      for (const g of edgeElements(document, drawing, e, classes, f + "/" + c)) svg.append(g, "\n");
    });
    const vals = new Map(), order = new Map();
    if (data.rule.search === "widest") {
      const { taken, reached, vals: found } = data.last;
      taken.forEach((v, i) => { vals.set(v, found[i]); order.set(v, i + 1); });
      reached.forEach((v, i) => vals.set(v, found[taken.length + i]));
    }
    data.places.forEach((_, i) => {
      const v = i + 1;
      const value = vals.get(v) || 0;
      svg.append(vertexElement(document, drawing, v, "vertex" + endOf(v, data) +
                               (side.has(v) ? " source-side" : ""),
                               [String(v), value > 0 ? model.val(value) : "",
                                order.has(v) ? "#" + order.get(v) : ""]), "\n");
    });
    return svg;
  };

  // How frame n of a run looks: each edge's classes and label, each
  // vertex's classes. The network at 0, each augmentation's path and the
  // flow after it, and the cut at the end.
  const frameLooks = (run, n) => {
    const { data } = run;
    const model = pageModel(data);
    const end = n > model.count;
    const flow = end ? run.flows : model.flowsAfter(n);
    const frame = n >= 1 && !end ? data.frames[n - 1] : null;
    const along = new Map(frame ? frame.steps.map(([e, forward, bottleneck]) =>
      [e, " path " + (forward ? "along" : "cancels") + (bottleneck ? " bottleneck" : "")]) : []);
    const cut = new Set(end ? data.cutEdges : []);
    const side = new Set(end ? data.sourceSide : []);
    const onPath = new Set(frame ? frame.path : []);
    return {
      edges: data.edges.map(([, , c], e) => {
        const f = flow[e];
        return [(n > 0 && f === c ? "edge saturated" : n > 0 && f === 0 ? "edge unused" : "edge") +
                (along.get(e) || "") + (cut.has(e) ? " cut" : ""), n > 0 ? f + "/" + c : "cap " + c];
      }),
      vertices: data.places.map((_, i) => "vertex" + endOf(i + 1, data) +
        (side.has(i + 1) ? " source-side" : "") + (onPath.has(i + 1) ? " on-path" : "")),
    };
  };
  // A second drawing beside the page's (`id`), as frameLooks has it, its
  // vertices named `names`; unused edges under the others.
  const frameOf = (document, id, run, looks, names) => {
    const drawing = { ...run.drawing, places: run.data.places };
    const svg = drawingOf(document, id, drawing);
    const under = [], over = [];
    const drawn = run.data.drawn && new Set(run.data.drawn);
    looks.edges.forEach(([classes, label], e) => {
      if (drawn && !drawn.has(e)) return;
      const [g] = edgeElements(document, drawing, e, classes, label);
      (classes.includes("unused") ? under : over).push(g, "\n");
    });
    svg.append(...under, ...over);
    looks.vertices.forEach((classes, i) => {
      svg.append(vertexElement(document, drawing, i + 1, classes,
                               [names[i] || String(i + 1), "", ""]), "\n");
    });
    return svg;
  };

  // Fills `body` with the page of `run`; `text` is the run's data as the
  // engine wrote it. Its drawing is made again unless `sameDrawing` (the
  // drawing in the body is the run's already, as after a capacity changed
  // or another rule: a step then writes what differs).
  const fill = (body, run, text, sameDrawing = false) => {
    const { data } = run;
    const find = (id) => body.querySelector("#" + id);
    const frames = String(data.frames.length + 1);
    find("title").textContent = run.heading + " on " + data.name;
    find("rule-note").textContent = run.note;
    for (const kind of body.querySelectorAll(".path-kind")) kind.textContent = run.path;
    find("reached").textContent = run.reached;
    find("slider").setAttribute("max", frames);
    find("slider").setAttribute("value", frames);
    find("frame").textContent = "Frame " + frames + " of " + frames;
    find("caption").textContent = data.source === data.sink
      ? "The source is also the sink: no flow and no cut."
      : "Maximum flow " + data.total + " = capacity of the cut " + data.cut;
    // The drawing's element stays, with what listens to it.
    if (!sameDrawing) {
      const drawing = networkOf(body.ownerDocument, run);
      find("network").replaceChildren(...drawing.childNodes);
      find("network").setAttribute("viewBox", drawing.getAttribute("viewBox"));
    }
    find("layout").textContent = "Layout: " + run.layout + ".";
    find("steps").textContent = text;
    // The names a saved page kept are its own network's.
    const names = find("vertex-names");
    if (names) names.remove();
  };

  // What a run's drawing is made of: where its vertices and labels are,
  // its edges' ends and curves; two runs of the same have the same drawing.
  const shapeOf = (run) => JSON.stringify([run.drawing, run.data.places,
                                           run.data.edges.map(([t, h]) => [t, h])]);

  // The page's title for its network.
  const titleOf = (run) => run.data.name + ": " + run.heading + ", step by step";
  return { fill, titleOf, frameLooks, frameOf, shapeOf };
})();

// Beyond this many edges, a network's drawing takes the page minutes to
// make, and is too dense to read.
const DrawLimit = 5000;

module.exports = { pageDrawing, DrawLimit };
