// The page of a network drawn from its run, as the engine hands it back
// (StepRecorder::writeRun): the page's texts, and the drawing of its last
// frame, the minimum cut, as the program draws it in every page it writes.
// The page's view (page_view.js) then draws each step on it.
"use strict";

const pageDrawing = (() => {
  // The drawing of a run as the program writes it, the same as a page's
  // own: the network at the end of the run, each edge's flow of its
  // capacity, saturated or unused, the cut's edges and side; with the
  // widest rule, the vals and the order of the last search.
  const drawingOf = (document, run) => {
    const made = document.createElement("template");
    made.innerHTML = run.network;
    return made.content.firstElementChild;
  };
  // A second drawing beside the page's (`id`), as the model's frameLooks
  // has it, its vertices named `names`: the run's drawing, without the
  // reverse arcs, unused edges under the others.
  const frameOf = (document, id, run, looks, names) => {
    const svg = drawingOf(document, run);
    svg.id = id;
    const under = [], over = [], vertices = [];
    for (const g of [...svg.children]) {
      const i = Number(g.id.slice(1));
      if (g.id[0] === "e") {
        const [classes, label] = looks.edges[i];
        g.setAttribute("class", classes.join(" "));
        g.querySelector("text").textContent = label;
        (classes.includes("unused") ? under : over).push(g);
      } else if (g.id[0] === "v") {
        g.setAttribute("class", looks.vertices[i - 1]);
        const [name, ...others] = g.querySelectorAll("text");
        name.textContent = names[i - 1] || String(i);
        for (const text of others) text.textContent = "";
        vertices.push(g);
      }
    }
    svg.replaceChildren(...under, ...over, ...vertices);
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
    find("caption").textContent = data.caption;
    // The drawing's element stays, with what listens to it.
    if (!sameDrawing) {
      const drawing = drawingOf(body.ownerDocument, run);
      find("network").replaceChildren(...drawing.childNodes);
      find("network").setAttribute("viewBox", drawing.getAttribute("viewBox"));
    }
    find("layout").textContent = "Layout: " + run.layout + ".";
    find("steps").textContent = text;
    // The names a saved page kept are its own network's.
    const names = find("vertex-names");
    if (names) names.remove();
  };

  // What a run's drawing is made of, as the program names it: two runs
  // of one shape have one drawing.
  const shapeOf = (run) => run.shape;

  // The page's title for its network.
  const titleOf = (run) => run.data.name + ": " + run.heading + ", step by step";
  return { fill, titleOf, frameOf, shapeOf };
})();

// Beyond this many edges, a network's drawing takes the page minutes to
// make, and is too dense to read.
const DrawLimit = 5000;

module.exports = { pageDrawing, DrawLimit };
