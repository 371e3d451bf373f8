// The page of a network drawn from its run, as the engine hands it back
// (StepRecorder::writeRun): the page's texts, and the drawing of its last
// frame, the minimum cut, which the page shows without its script too.
// The page's view (page_view.js) then draws each step on it.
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

  // The network at the end of the run: each edge's flow of its capacity, saturated or
  // unused, the cut's edges and side; with the widest rule, the vals and
  // the order of the last search.
  const networkOf = (document, run) => {
    const { data, drawing, flows: flow } = run;
    const model = pageModel(data);
    const side = new Set(data.sourceSide);
    const cut = new Set(data.cutEdges);
    const svg = element(document, "svg", { id: "network", role: "img", "aria-label": "the network",
      viewBox: "0 0 " + number(drawing.width) + " " + number(drawing.height) });
    data.edges.forEach(([, , c], e) => {
      const f = flow[e];
      const classes = "edge" + (f === c ? " saturated" : f === 0 ? " unused" : "") +
        (cut.has(e) ? " cut" : "");
      const [x, y] = drawing.labels[e];
      const g = element(document, "g", { class: classes, id: "e" + e });
      g.append(element(document, "path", { d: drawing.curves[e], "marker-end": "url(#arrow)" }),
               element(document, "text", { x: number(x), y: number(y) }, f + "/" + c));
      svg.append(g, "\n");
      const reverse = drawing.reverses[e];
      if (!reverse) return;
      const [dx, dy, lx, ly] = reverse;
      const r = element(document, "g", { class: "edge reverse", id: "r" + e, display: "none" });
      r.append(element(document, "path", { d: drawing.curves[e], "marker-start": "url(#arrow)",
                                           transform: "translate(" + number(dx) + " " + number(dy) + ")" }),
               element(document, "text", { x: number(lx), y: number(ly) }, ""));
      svg.append(r, "\n");
    });
    const vals = new Map(), order = new Map();
    if (data.algorithm === "widest") {
      const { taken, reached, vals: found } = data.last;
      taken.forEach((v, i) => { vals.set(v, found[i]); order.set(v, i + 1); });
      reached.forEach((v, i) => vals.set(v, found[taken.length + i]));
    }
    const [width, height] = drawing.box;
    data.places.forEach(([x, y], i) => {
      const v = i + 1;
      const classes = "vertex" + (v === data.source ? " source" : v === data.sink ? " sink" : "") +
        (side.has(v) ? " source-side" : "");
      const g = element(document, "g", { class: classes, id: "v" + v });
      const value = vals.get(v) || 0;
      g.append(element(document, "rect", { x: number(x - width / 2), y: number(y - height / 2),
                                           width: number(width), height: number(height), rx: "12" }),
               element(document, "text", { class: "name", x: number(x), y: number(y - 4) }, String(v)),
               element(document, "text", { class: "val", x: number(x), y: number(y + 16) },
                       value > 0 ? model.val(value) : ""),
               element(document, "text", { class: "order", x: number(x + width / 2 - 5),
                                           y: number(y - height / 2 + 13) },
                       order.has(v) ? "#" + order.get(v) : ""));
      svg.append(g, "\n");
    });
    return svg;
  };

  // Fills `body`, a copy of the page's body as it was written, with the
  // page of `run`; `text` is the run's data as the engine wrote it.
  const fill = (body, run, text) => {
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
    find("network").replaceWith(networkOf(body.ownerDocument, run));
    find("layout").textContent = "Layout: " + run.layout + ".";
    find("steps").textContent = text;
    // The names a saved page kept are its own network's.
    const names = find("vertex-names");
    if (names) names.remove();
  };

  // The page's title for its network.
  const titleOf = (run) => run.data.name + ": " + run.heading + ", step by step";
  return { fill, titleOf };
})();
