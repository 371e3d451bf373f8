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
