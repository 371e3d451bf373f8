// Zoom and pan by wheel, drag and pinch, and the box with the numbers of
// what is under the pointer or a tap.
// The view: a part of the drawing, zoomed about a point, moved by
// dragging; the same in every frame.
"use strict";
const { stepping, picked } = require("./page_stepping.js");
const { svg, $, shownStep, run, store } = require("./page_view.js");

const phone = window.matchMedia("(max-width: 600px)");
// The whole drawing of the run shown; the part of it in view is the
// place's (the whole, until a zoom).
const whole = { x: 0, y: 0, width: 1, height: 1 };
const view = () => store.state.zoom || whole;
const setView = (part) => store.dispatch({ type: "zoom", view: part });
// Where the view on a phone makes a vertex smaller than a finger's target
// (24 px high) or a label smaller than 11 px, the page says how to read it,
// over the drawing's corner, so that nothing moves.
const readingNote = () => {
  const box = svg.getBoundingClientRect();
  if (!box.width) return;
  const scale = Math.min(box.width / view().width, box.height / view().height);
  const small = phone.matches && (VertexTarget * scale < 24 || LabelSize * scale < 11);
  $("zoom-note").hidden = !small;
  $("zoom-note").style.left = box.left + window.scrollX + 4 + "px";
  $("zoom-note").style.top = box.top + window.scrollY + 4 + "px";
  $("zoom-note").textContent = small ? "At this size the labels are " +
    (LabelSize * scale).toFixed(0) + " px high: turn the phone, or zoom in (+, or pinch), to " +
    "read them and to tap a vertex." : "";
};
const VertexTarget = 50, LabelSize = 12;
// The whole drawing in its top corner while a part of it is shown, the part
// framed; a click there shows the part around that point. It is a sketch
// of the network, its edges and vertices, made when first shown: a live
// copy of the drawing would be made again on every change of a step.
const overview = document.createElementNS(svg.namespaceURI, "svg");
const framed = document.createElementNS(svg.namespaceURI, "rect");
const sketch = () => {
  const copies = (selector, kind) => {
    const group = document.createElementNS(svg.namespaceURI, "g");
    group.setAttribute("class", kind);
    group.append(...[...svg.querySelectorAll(selector)].map((e) => {
      const copy = e.cloneNode(false);
      copy.removeAttribute("marker-end");
      copy.removeAttribute("marker-start");
      return copy;
    }));
    return group;
  };
  return [copies(".edge:not(.reverse) path:not(.hit)", "edge"), copies(".vertex rect", "vertex")];
};
const showOverview = () => {
  // A phone's screen has no corner to spare.
  const zoomed = !phone.matches &&
    (view().width < whole.width * 0.99 || view().height < whole.height * 0.99);
  overview.style.display = zoomed ? "" : "none";
  if (!zoomed) return;
  if (framed.parentNode !== overview) overview.append(...sketch(), framed);
  const box = svg.getBoundingClientRect();
  overview.style.left = box.right + window.scrollX - 188 + "px";
  // At the top, which a screen shows whenever it shows the drawing.
  overview.style.top = box.top + window.scrollY + 8 + "px";
  const { x, y, width, height } = view();
  for (const [name, value] of [["x", x], ["y", y], ["width", width], ["height", height]])
    framed.setAttribute(name, String(value));
};
store.bind((before, after) => {
  if (before.zoom === after.zoom) return;
  const { x, y, width, height } = view();
  svg.setAttribute("viewBox", [x, y, width, height].join(" "));
  readingNote();
  showOverview();
});
{
  overview.id = "overview";
  overview.style.display = "none";
  overview.setAttribute("aria-hidden", "true");
  overview.style.width = "180px";
  framed.setAttribute("class", "framed");
  document.body.append(overview);
  overview.addEventListener("click", (event) => {
    const box = overview.getBoundingClientRect();
    const { width, height } = view();
    setView({ width, height,
              x: whole.x + ((event.clientX - box.left) / box.width) * whole.width - width / 2,
              y: whole.y + ((event.clientY - box.top) / box.height) * whole.height - height / 2 });
  });
}
// Each run shown on a new drawing opens whole, its sketch made anew when
// first shown; on the drawing before, the view stays.
stepping.runs.push(() => {
  info.hidden = true;
  if (!run.fresh) return;
  const full = svg.viewBox.baseVal;
  Object.assign(whole, { x: full.x, y: full.y, width: full.width, height: full.height });
  setView(null);
  overview.replaceChildren();
  overview.setAttribute("viewBox", [whole.x, whole.y, whole.width, whole.height].join(" "));
  overview.style.height = 180 * whole.height / whole.width + "px";
  sampled.clear();
  boxes.clear();
});
// The note and the overview stand over the drawing, which a step may move
// (a question opens above it): placed again once the step is laid out.
const placeOverDrawing = () => requestAnimationFrame(() => { readingNote(); showOverview(); });
stepping.shown.push(placeOverDrawing);
window.addEventListener("resize", placeOverDrawing);
// What opens above the drawing (a question, a message) makes the page
// longer, and moves it.
const relaid = new ResizeObserver(placeOverDrawing);
relaid.observe(document.body);
// A drawing whose labels would be under 11 px at its fitted size opens at
// the size where they are 12 px, around `place`, the whole in a corner.
const openReadable = (place) => {
  const box = svg.getBoundingClientRect();
  const scale = Math.min(box.width / whole.width, box.height / whole.height);
  if (!box.width || LabelSize * scale >= 11) return;
  setView({ x: place[0] - box.width / 2, y: place[1] - box.height / 2, width: box.width,
            height: box.height });
};
const zoom = (factor, about = { x: view().x + view().width / 2, y: view().y + view().height / 2 }) => {
  const { x, y, width: before, height } = view();
  const width = Math.min(whole.width * 4, Math.max(whole.width / 40, before / factor));
  const scale = width / before;
  setView({ x: about.x - (about.x - x) * scale, y: about.y - (about.y - y) * scale, width,
            height: height * scale });
};
const fit = () => setView({ ...whole });
// On a phone the drawing box takes the drawing's proportions, up to the
// screen under the controls, so that no band of it is left empty.
const shapeBox = () => {
  svg.style.height = "";
  if (!phone.matches) return;
  const room = svg.getBoundingClientRect();
  svg.style.height = Math.min(room.height, (room.width * whole.height) / whole.width) + "px";
};
phone.addEventListener("change", shapeBox);
const drawingPoint = (event) => {
  const box = svg.getBoundingClientRect();
  const { x, y, width, height } = view();
  const scale = Math.max(width / box.width, height / box.height);
  return { x: x + (event.clientX - box.left - (box.width - width / scale) / 2) * scale,
           y: y + (event.clientY - box.top - (box.height - height / scale) / 2) * scale };
};
svg.addEventListener("wheel", (event) => {
  event.preventDefault();
  zoom(event.deltaY < 0 ? 1.25 : 0.8, drawingPoint(event));
}, { passive: false });
// A press becomes a drag once it moves, so that a click still reaches
// the vertex or edge under it; two fingers pinch to zoom about their
// middle and move the view with it.
let dragFrom = null;
// The view moved so that what was under the pointer stays under it.
const moveView = (dx, dy) => setView({ ...view(), x: view().x - dx, y: view().y - dy });
const fingers = new Map();
let pinchFrom = null;
const pinch = () => {
  const [a, b] = [...fingers.values()];
  return { gap: Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY),
           middle: { clientX: (a.clientX + b.clientX) / 2, clientY: (a.clientY + b.clientY) / 2 } };
};
svg.addEventListener("pointerdown", (event) => {
  fingers.set(event.pointerId, event);
  if (fingers.size === 2) {
    dragFrom = null;
    pinchFrom = pinch();
    for (const id of fingers.keys()) svg.setPointerCapture(id);
    return;
  }
  if (stepping.presses.some((press) => press(event))) return;
  dragFrom = { point: drawingPoint(event), x: event.clientX, y: event.clientY, moving: false };
});
svg.addEventListener("pointermove", (event) => {
  if (fingers.has(event.pointerId)) fingers.set(event.pointerId, event);
  if (pinchFrom && fingers.size === 2) {
    const now = pinch();
    const before = drawingPoint(pinchFrom.middle);
    if (pinchFrom.gap > 0 && now.gap > 0) zoom(now.gap / pinchFrom.gap, before);
    const after = drawingPoint(now.middle);
    moveView(after.x - before.x, after.y - before.y);
    pinchFrom = now;
    return;
  }
  if (!dragFrom) return;
  if (!dragFrom.moving) {
    if (Math.hypot(event.clientX - dragFrom.x, event.clientY - dragFrom.y) < 4) return;
    dragFrom.moving = true;
    svg.setPointerCapture(event.pointerId);
  }
  const point = drawingPoint(event);
  moveView(point.x - dragFrom.point.x, point.y - dragFrom.point.y);
});
const endDrag = (event) => {
  fingers.delete(event.pointerId);
  if (fingers.size < 2) pinchFrom = null;
  dragFrom = null;
};
svg.addEventListener("pointerup", endDrag);
svg.addEventListener("pointercancel", endDrag);

// What a click or a tap picks: the vertex under it, else the nearest edge
// (or reverse arc shown) within 12 screen pixels of it, at any zoom, not
// the topmost of the wide invisible strokes. Each line's box and points
// are found once, the points only for the lines whose box is near.
const Reach = 12;
const sampled = new Map(), boxes = new Map();
const near = (line, at, reach) => {
  if (!boxes.has(line)) {
    const b = line.getBBox(), matrix = line.transform.baseVal.consolidate();
    const dx = matrix ? matrix.matrix.e : 0, dy = matrix ? matrix.matrix.f : 0;
    boxes.set(line, { x: b.x + dx, y: b.y + dy, width: b.width, height: b.height });
  }
  const b = boxes.get(line);
  return at.x >= b.x - reach && at.x <= b.x + b.width + reach &&
         at.y >= b.y - reach && at.y <= b.y + b.height + reach;
};
const pointsOf = (line) => {
  if (!sampled.has(line)) {
    const length = line.getTotalLength(), points = [];
    const steps = Math.max(2, Math.ceil(length / 4));
    for (let i = 0; i <= steps; i++) points.push(line.getPointAtLength((length * i) / steps));
    const matrix = line.transform.baseVal.consolidate();
    sampled.set(line, matrix ? points.map((p) => p.matrixTransform(matrix.matrix)) : points);
  }
  return sampled.get(line);
};
const distanceToSegment = (p, a, b) => {
  const dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
  const t = length ? Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length)) : 0;
  return Math.hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
};
const targetOf = (event) => {
  const direct = event.target.closest && event.target.closest(".vertex, .edge");
  if (direct && direct.classList.contains("vertex")) return direct;
  if (direct && event.target.tagName === "text") return direct;
  const box = svg.getBoundingClientRect();
  const reach = Reach * Math.max(view().width / box.width, view().height / box.height);
  const at = drawingPoint(event);
  let nearest = null, distance = reach;
  for (const g of svg.querySelectorAll(".edge")) {
    const line = g.querySelector("path");
    if (g.getAttribute("display") === "none" || !near(line, at, distance)) continue;
    const points = pointsOf(line);
    for (let i = 1; i < points.length; i++) {
      const d = distanceToSegment(at, points[i - 1], points[i]);
      if (d < distance) { distance = d; nearest = g; }
    }
  }
  return nearest;
};

// The numbers of a vertex or an edge, in a box beside the pointer.
const info = $("info");
const describe = (g) => {
  if (g.classList.contains("vertex")) {
    const v = Number(g.id.slice(1));
    const value = shownStep.vals.get(v);
    return "Vertex " + v + (v === run.data.source ? " (source)" : v === run.data.sink ? " (sink)" : "") +
      ": " + (value === undefined ? "no val" : run.val(value)) +
      (shownStep.places.has(v) ? ", taken " + run.ordinal(shownStep.places.get(v)) : ", not taken");
  }
  const i = Number(g.id.slice(1));
  const [t, h, c] = run.data.edges[i];
  const residual = run.residualsAfter(shownStep.n);
  return "Edge " + t + run.arrow + h + ": capacity " + c + ", flow " + run.flowsAfter(shownStep.n)[i] +
    "; residual " + t + run.arrow + h + " " + residual.get(t + " " + h) + ", " + h +
    run.arrow + t + " " + residual.get(h + " " + t);
};
const openInfo = (event, g = event.target.closest(".vertex, .edge")) => {
  if (!g || stepping.quiet.some((quiet) => quiet())) { info.hidden = true; return; }
  info.textContent = describe(g);
  info.style.left = event.pageX + 14 + "px";
  info.style.top = event.pageY + 14 + "px";
  info.hidden = false;
};
svg.addEventListener("pointerover", openInfo);
svg.addEventListener("click", (event) => {
  const g = targetOf(event);
  if (!g || !picked(g)) openInfo(event, g);
});
// A finger leaves when it lifts: the box it opened stays until the next tap.
svg.addEventListener("pointerleave", (event) => {
  if (event.pointerType !== "touch") info.hidden = true;
});

module.exports = { drawingPoint, fit, openReadable, phone, placeOverDrawing, readingNote,
                   shapeBox, targetOf, whole, zoom };
