// The step-by-step page's script and style. The script reads the run from
// the page's data and redraws the network's classes and labels for a frame;
// without it, the page shows the last frame as written.
#include "steps/page_assets.hpp"

// Redraws the whole page for one frame number: 0 shows capacities, 1 to count the augmentations,
// count + 1 the cut. With three augmentations the frames run from 0 to 4, and "#step=9" is clamped
// to 4. Nothing carries over between frames: flowsAfter replays the first n frames, whose entries
// are new totals rather than differences, so a later one overwrites an earlier. Resetting an
// edge's class to "edge" must come before the toggles, or old marks would stay. In vals, the
// values of taken come first, then those of reached. replaceState fires no hashchange, so show
// does not call itself again.
const char* const PageScript = R"js(
"use strict";
(() => {
  const data = JSON.parse(document.getElementById("steps").textContent);
  const count = data.frames.length;
  const lastFrame = count + 1;
  const edges = data.edges.map((_, i) => document.getElementById("e" + i));
  const vertices = new Map();
  for (const g of document.querySelectorAll(".vertex")) vertices.set(Number(g.id.slice(1)), g);
  const $ = (id) => document.getElementById(id);
  const slider = $("slider");
  const val = (v) => (v === 2147483647 ? "val \u221e" : "val " + v);

  // The flows after n augmentations: each frame gives the new flow of the
  // edges it changed.
  const flowsAfter = (n) => {
    const flow = data.edges.map(() => 0);
    for (const frame of data.frames.slice(0, n))
      for (const [edge, value] of frame.flows) flow[edge] = value;
    return flow;
  };

  const showSearch = (search, onPath) => {
    const vals = new Map(), places = new Map();
    search.taken.forEach((v, i) => { vals.set(v, search.vals[i]); places.set(v, i + 1); });
    search.reached.forEach((v, i) => vals.set(v, search.vals[search.taken.length + i]));
    for (const [v, g] of vertices) {
      g.querySelector(".val").textContent = vals.has(v) ? val(vals.get(v)) : "";
      g.querySelector(".order").textContent = places.has(v) ? "#" + places.get(v) : "";
      g.classList.toggle("on-path", onPath.has(v));
      g.classList.remove("source-side");
    }
  };

  const show = (n) => {
    n = Math.max(0, Math.min(lastFrame, n));
    const flow = flowsAfter(Math.min(n, count));
    const frame = n >= 1 && n <= count ? data.frames[n - 1] : null;
    const steps = frame ? frame.steps : [];
    edges.forEach((g, i) => {
      const c = data.edges[i][2];
      g.setAttribute("class", "edge");
      if (n > 0) {
        g.classList.toggle("saturated", flow[i] === c);
        g.classList.toggle("unused", flow[i] === 0);
      }
      g.querySelector("text").textContent = n > 0 ? flow[i] + "/" + c : "cap " + c;
    });
    for (const [edge, forward, bottleneck] of steps) {
      const g = edges[edge];
      g.classList.add("path", forward ? "along" : "cancels");
      g.classList.toggle("bottleneck", bottleneck === 1);
      if (!forward) g.querySelector("text").textContent += " (\u2212" + frame.amount + ")";
    }
    if (frame) {
      showSearch(frame, new Set(frame.path));
      $("caption").textContent = "Augmentation " + n + " of " + count + ": " + frame.amount +
        " along " + frame.path.join(" ") + ". Total " +
        data.frames.slice(0, n).reduce((sum, f) => sum + f.amount, 0) + ".";
    } else if (n === 0) {
      showSearch({ taken: [], reached: [], vals: [] }, new Set());
      $("caption").textContent = "The network: " + vertices.size + " vertices, " +
        data.edges.length + " edges with their capacities, from source " + data.source +
        " to sink " + data.sink + ".";
    } else {
      showSearch(data.last, new Set());
      const side = new Set(data.sourceSide);
      const cut = new Set(data.cutEdges);
      for (const [v, g] of vertices) g.classList.toggle("source-side", side.has(v));
      edges.forEach((g, i) => g.classList.toggle("cut", cut.has(i)));
      $("caption").textContent = data.source === data.sink
        ? "The source is also the sink: no flow and no cut."
        : "Maximum flow " + data.total + " = capacity of the cut " + data.cut;
    }
    $("explanation").hidden = n !== lastFrame;
    slider.value = String(n);
    $("frame").textContent = "Frame " + n + " of " + lastFrame;
    history.replaceState(null, "", "#step=" + n);
  };

  const frameInAddress = () => {
    const match = /^#step=(\d+)$/.exec(location.hash);
    return match ? Number(match[1]) : lastFrame;
  };
  const current = () => Number(slider.value);
  $("first").addEventListener("click", () => show(0));
  $("previous").addEventListener("click", () => show(current() - 1));
  $("next").addEventListener("click", () => show(current() + 1));
  $("last").addEventListener("click", () => show(lastFrame));
  slider.addEventListener("input", () => show(current()));
  window.addEventListener("hashchange", () => show(frameInAddress()));
  document.addEventListener("keydown", (event) => {
    if (event.target === slider) return;
    const moves = { ArrowLeft: current() - 1, ArrowRight: current() + 1, Home: 0, End: lastFrame };
    if (event.key in moves) { event.preventDefault(); show(moves[event.key]); }
  });
  $("controls").hidden = false;
  show(frameInAddress());
})();
)js";

// The edge state rules have equal specificity, so where an edge has several classes the later rule
// wins and their order matters. A saturated bottleneck on the path is drawn orange and 6 wide; if
// it also cancels flow, it turns purple and dashed but stays 6 wide, as that rule sets no width.
// The path rule's "stroke-dasharray: none" undoes the dashes of an unused edge. Cancelling moves
// the arrowhead to the start, since flow is taken back against the edge. The 12px label text goes
// with LabelCharWidth and LabelHeight in the layout, and the .key colours repeat the edge colours,
// so change them together.
const char* const PageStyle = R"css(
body { font-family: system-ui, sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.3em; }
#caption { font-size: 1.15em; font-weight: 600; min-height: 1.4em; }
nav button { font-size: 1.1em; min-width: 2.4em; }
nav input { width: 18em; vertical-align: middle; }
svg { display: block; width: 100%; max-height: 78vh; border: 1px solid #ddd; background: #fff; }
.edge path { fill: none; stroke: #666; stroke-width: 1.5; }
.edge text { font-size: 12px; fill: #333; text-anchor: middle; paint-order: stroke;
  stroke: #fff; stroke-width: 3px; }
.edge.saturated path { stroke: #222; stroke-width: 3; }
.edge.unused path { stroke: #aaa; stroke-dasharray: 5 4; }
.edge.path path { stroke: #1f6fd1; stroke-width: 4; stroke-dasharray: none; }
.edge.bottleneck path { stroke: #e07b00; stroke-width: 6; }
.edge.cancels path { stroke: #8b3fc8; stroke-dasharray: 3 3; marker-end: none;
  marker-start: url(#arrow); }
.edge.path text { font-weight: 700; fill: #1f6fd1; }
.edge.cancels text { fill: #8b3fc8; }
.edge.cut path { stroke: #d62728; stroke-width: 4; }
.edge.cut text { fill: #d62728; font-weight: 700; }
marker path { fill: #444; }
.vertex circle { fill: #fff; stroke: #333; stroke-width: 1.5; }
.vertex.source circle, .vertex.sink circle { stroke-width: 3.5; }
.vertex.on-path circle { stroke: #1f6fd1; stroke-width: 3.5; }
.vertex.source-side circle { fill: #b9dcf5; }
.vertex .name { font-size: 14px; font-weight: 700; text-anchor: middle; }
.vertex .val { font-size: 11px; fill: #555; text-anchor: middle; }
.vertex .order { font-size: 11px; fill: #1f6fd1; font-weight: 700; }
#legend { list-style: none; padding: 0; font-size: 0.9em; }
#legend li { margin: 0.2em 0; }
.key { display: inline-block; width: 2.5em; height: 0; vertical-align: middle;
  border-top: 3px solid #666; margin-right: 0.4em; }
.key.path { border-top: 4px solid #1f6fd1; }
.key.bottleneck { border-top: 6px solid #e07b00; }
.key.cancels { border-top: 3px dashed #8b3fc8; }
.key.saturated { border-top: 3px solid #222; }
.key.unused { border-top: 2px dashed #aaa; }
.key.cut { border-top: 4px solid #d62728; }
)css";
