"use strict";
(() => {
  const data = JSON.parse(document.getElementById("steps").textContent);
  const count = data.frames.length;
  const lastFrame = count + 1;
  const edges = data.edges.map((_, i) => document.getElementById("e" + i));
  // The arc against each edge that has no edge the other way, for the
  // residual view.
  const reverses = data.edges.map((_, i) => document.getElementById("r" + i));
  const indexOf = new Map(data.edges.map(([t, h], i) => [t + " " + h, i]));
  const vertices = new Map();
  for (const g of document.querySelectorAll(".vertex")) vertices.set(Number(g.id.slice(1)), g);
  const $ = (id) => document.getElementById(id);
  const slider = $("slider");
  const svg = $("network");
  const val = (v) => (v === 2147483647 ? "val \u221e" : "val " + v);
  let residualView = false;
  // Beyond this many edges, unused edges are drawn faint and only the
  // frame's path, its bottleneck and the cut keep their labels, unless
  // every label is asked for.
  const focus = data.edges.length > 40;
  // What the frame shown has, for the box that a pointer or a tap opens.
  const state = { flow: [], residual: new Map(), vals: new Map(), places: new Map() };

  // The flows after n augmentations: each frame gives the new flow of the
  // edges it changed.
  const flowsAfter = (n) => {
    const flow = data.edges.map(() => 0);
    for (const frame of data.frames.slice(0, n))
      for (const [edge, value] of frame.flows) flow[edge] = value;
    return flow;
  };

  // The residual capacities after n augmentations, by "a b": before any
  // flow those of every edge's pair, then what each step left.
  const residualsAfter = (n) => {
    const residual = new Map();
    data.edges.forEach(([t, h], i) => {
      residual.set(t + " " + h, data.residual0[i][0]);
      residual.set(h + " " + t, data.residual0[i][1]);
    });
    for (const frame of data.frames.slice(0, n))
      for (const [a, b, forward, backward] of frame.residuals) {
        residual.set(a + " " + b, forward);
        residual.set(b + " " + a, backward);
      }
    return residual;
  };

  // The drawn arc of the residual network from a to b: the edge from a to
  // b, else the reverse arc of the edge from b to a.
  const arcOf = (a, b) => {
    const along = indexOf.get(a + " " + b);
    return along !== undefined ? edges[along] : reverses[indexOf.get(b + " " + a)];
  };

  const showSearch = (search, onPath) => {
    const vals = new Map(), places = new Map();
    search.taken.forEach((v, i) => { vals.set(v, search.vals[i]); places.set(v, i + 1); });
    search.reached.forEach((v, i) => vals.set(v, search.vals[search.taken.length + i]));
    state.vals = vals;
    state.places = places;
    for (const [v, g] of vertices) {
      g.querySelector(".val").textContent = vals.has(v) ? val(vals.get(v)) : "";
      g.querySelector(".order").textContent = places.has(v) ? "#" + places.get(v) : "";
      g.classList.toggle("on-path", onPath.has(v));
      g.classList.remove("source-side");
    }
  };

  // Frame n of the residual network: every arc with residual capacity,
  // labelled with it, and the arcs of the next widest path, if any.
  const showResidual = (n) => {
    const after = Math.min(n, count);
    const residual = residualsAfter(after);
    const show = (g, amount) => {
      if (!g) return;
      g.setAttribute("class", g.id[0] === "r" ? "edge reverse residual" : "edge residual");
      g.setAttribute("display", amount > 0 ? "inline" : "none");
      g.querySelector("text").textContent = amount > 0 ? String(amount) : "";
    };
    data.edges.forEach(([t, h], i) => {
      show(edges[i], residual.get(t + " " + h));
      show(reverses[i], residual.get(h + " " + t));
    });
    const next = after < count ? data.frames[after] : null;
    if (next)
      next.path.slice(1).forEach((b, i) => arcOf(next.path[i], b).classList.add("next"));
    showSearch({ taken: [], reached: [], vals: [] }, new Set(next ? next.path : []));
    $("caption").textContent = "The residual network after " + after + " augmentation" +
      (after === 1 ? "" : "s") + ": every arc with room left, with its residual capacity. " +
      (next ? "The next search finds " + next.path.join(" ") + ", " + next.amount + " wide."
            : "No path from the source to the sink is left: the flow is maximum.");
  };

  const showFlows = (n) => {
    const flow = flowsAfter(Math.min(n, count));
    const frame = n >= 1 && n <= count ? data.frames[n - 1] : null;
    const steps = frame ? frame.steps : [];
    for (const g of reverses) if (g) g.setAttribute("display", "none");
    edges.forEach((g, i) => {
      const c = data.edges[i][2];
      g.setAttribute("class", "edge");
      g.setAttribute("display", "inline");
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
  };

  // Faint unused edges and no labels but those of the frame's path, its
  // bottleneck and the cut, where the network is large.
  const quieten = () => {
    const quiet = focus && !$("all-labels").checked;
    edges.forEach((g) => {
      const kept = ["path", "bottleneck", "cut", "next"].some((c) => g.classList.contains(c));
      g.classList.toggle("faint", quiet && !kept && (g.classList.contains("unused") ||
                                                     g.classList.contains("residual")));
      g.classList.toggle("quiet", quiet && !kept);
    });
  };

  const show = (n) => {
    n = Math.max(0, Math.min(lastFrame, n));
    state.flow = flowsAfter(Math.min(n, count));
    state.residual = residualsAfter(Math.min(n, count));
    if (residualView) showResidual(n); else showFlows(n);
    quieten();
    $("explanation").hidden = n !== lastFrame || residualView;
    $("view").setAttribute("aria-pressed", String(residualView));
    $("view").textContent = residualView ? "flows" : "residual network";
    slider.value = String(n);
    $("frame").textContent = "Frame " + n + " of " + lastFrame;
    history.replaceState(null, "", "#step=" + n + (residualView ? "&view=residual" : ""));
  };

  // The view: a part of the drawing, zoomed about a point, moved by
  // dragging; the same in every frame.
  const full = svg.viewBox.baseVal;
  const whole = { x: full.x, y: full.y, width: full.width, height: full.height };
  const view = { ...whole };
  const applyView = () =>
    svg.setAttribute("viewBox", [view.x, view.y, view.width, view.height].join(" "));
  const zoom = (factor, at = { x: view.x + view.width / 2, y: view.y + view.height / 2 }) => {
    const width = Math.min(whole.width * 4, Math.max(whole.width / 40, view.width / factor));
    const scale = width / view.width;
    view.x = at.x - (at.x - view.x) * scale;
    view.y = at.y - (at.y - view.y) * scale;
    view.width = width;
    view.height *= scale;
    applyView();
  };
  const fit = () => { Object.assign(view, whole); applyView(); };
  const drawingPoint = (event) => {
    const box = svg.getBoundingClientRect();
    const scale = Math.max(view.width / box.width, view.height / box.height);
    return { x: view.x + (event.clientX - box.left - (box.width - view.width / scale) / 2) * scale,
             y: view.y + (event.clientY - box.top - (box.height - view.height / scale) / 2) * scale };
  };
  svg.addEventListener("wheel", (event) => {
    event.preventDefault();
    zoom(event.deltaY < 0 ? 1.25 : 0.8, drawingPoint(event));
  }, { passive: false });
  let dragFrom = null;
  svg.addEventListener("pointerdown", (event) => {
    dragFrom = drawingPoint(event);
    svg.setPointerCapture(event.pointerId);
  });
  svg.addEventListener("pointermove", (event) => {
    if (!dragFrom) return;
    const at = drawingPoint(event);
    view.x -= at.x - dragFrom.x;
    view.y -= at.y - dragFrom.y;
    applyView();
  });
  const endDrag = () => { dragFrom = null; };
  svg.addEventListener("pointerup", endDrag);
  svg.addEventListener("pointercancel", endDrag);

  // The numbers of a vertex or an edge, in a box beside the pointer.
  const info = $("info");
  const describe = (g) => {
    if (g.classList.contains("vertex")) {
      const v = Number(g.id.slice(1));
      const value = state.vals.get(v);
      return "Vertex " + v + (v === data.source ? " (source)" : v === data.sink ? " (sink)" : "") +
        ": " + (value === undefined ? "no val" : val(value)) +
        (state.places.has(v) ? ", taken " + state.places.get(v) + "th" : ", not taken");
    }
    const i = Number(g.id.slice(1));
    const [t, h, c] = data.edges[i];
    return "Edge " + t + " \u2192 " + h + ": capacity " + c + ", flow " + state.flow[i] +
      "; residual " + t + " \u2192 " + h + " " + state.residual.get(t + " " + h) + ", " + h +
      " \u2192 " + t + " " + state.residual.get(h + " " + t);
  };
  const openInfo = (event) => {
    const g = event.target.closest(".vertex, .edge");
    if (!g) { info.hidden = true; return; }
    info.textContent = describe(g);
    info.style.left = event.pageX + 14 + "px";
    info.style.top = event.pageY + 14 + "px";
    info.hidden = false;
  };
  svg.addEventListener("pointerover", openInfo);
  svg.addEventListener("click", openInfo);
  svg.addEventListener("pointerleave", () => { info.hidden = true; });

  // Play: a frame a step at the chosen speed, up to the cut, where it stops.
  let playing = null;
  const stop = () => {
    clearInterval(playing);
    playing = null;
    $("play").textContent = "play";
  };
  const play = () => {
    if (playing) { stop(); return; }
    if (current() === lastFrame) show(0);
    $("play").textContent = "pause";
    playing = setInterval(() => {
      show(current() + 1);
      if (current() === lastFrame) stop();
    }, 1000 / Number($("speed").value));
  };

  const addressed = () => {
    const match = /^#step=(\d+)(&view=residual)?$/.exec(location.hash);
    residualView = Boolean(match && match[2]);
    return match ? Number(match[1]) : lastFrame;
  };
  const current = () => Number(slider.value);
  $("first").addEventListener("click", () => show(0));
  $("previous").addEventListener("click", () => show(current() - 1));
  $("next").addEventListener("click", () => show(current() + 1));
  $("last").addEventListener("click", () => show(lastFrame));
  $("play").addEventListener("click", play);
  $("speed").addEventListener("change", () => { if (playing) { stop(); play(); } });
  $("zoom-in").addEventListener("click", () => zoom(1.25));
  $("zoom-out").addEventListener("click", () => zoom(0.8));
  $("zoom-fit").addEventListener("click", fit);
  $("view").addEventListener("click", () => { residualView = !residualView; show(current()); });
  $("all-labels").addEventListener("change", quieten);
  $("labels").hidden = !focus;
  slider.addEventListener("input", () => show(current()));
  window.addEventListener("hashchange", () => show(addressed()));
  document.addEventListener("keydown", (event) => {
    if (event.target === slider || event.target === $("speed") || event.ctrlKey ||
        event.metaKey || event.altKey) return;
    const moves = { ArrowLeft: current() - 1, ArrowRight: current() + 1, Home: 0, End: lastFrame };
    const views = { "+": () => zoom(1.25), "=": () => zoom(1.25), "-": () => zoom(0.8), "0": fit,
                    r: () => { residualView = !residualView; show(current()); }, p: play };
    if (event.key in moves) { event.preventDefault(); show(moves[event.key]); }
    else if (event.key in views) { event.preventDefault(); views[event.key](); }
  });
  $("controls").hidden = false;
  show(addressed());
})();
