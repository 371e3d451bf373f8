// Counts what collides on the step-by-step page as it is drawn now: two
// labels, a label on a vertex it does not belong to, two vertices, and an
// edge or arc that passes through a vertex that is not one of its ends.
// Run by steps_page_test.py; returns the counts and the first of each.
const shown = (element) => {
  const box = element.getBoundingClientRect();
  return element.textContent.trim() !== "" && box.width > 0 && box.height > 0 &&
    element.closest("[display='none']") === null;
};
const labels = [...document.querySelectorAll("#network text")].filter(shown);
const shapes = [...document.querySelectorAll("#network .vertex rect")];
const overlap = (a, b) => {
  const p = a.getBoundingClientRect(), q = b.getBoundingClientRect();
  return Math.min(p.right, q.right) - Math.max(p.left, q.left) > 1 &&
    Math.min(p.bottom, q.bottom) - Math.max(p.top, q.top) > 1;
};
const name = (element) => (element.closest("g") || element).id + " " + element.textContent;
const found = { labels: [], onVertex: [], vertices: [], throughVertices: [] };
labels.forEach((a, i) => labels.slice(i + 1).forEach((b) => {
  if (overlap(a, b)) found.labels.push(name(a) + " / " + name(b));
}));
labels.forEach((label) => shapes.forEach((shape) => {
  if (label.closest("g") !== shape.closest("g") && overlap(label, shape))
    found.onVertex.push(name(label) + " on " + shape.closest("g").id);
}));
shapes.forEach((a, i) => shapes.slice(i + 1).forEach((b) => {
  if (overlap(a, b)) found.vertices.push(a.closest("g").id + " / " + b.closest("g").id);
}));
// Every 3 px along each drawn edge and arc, in the drawing's own units,
// against every box but its ends'.
const ends = JSON.parse(document.getElementById("steps").textContent).edges;
const boxes = shapes.map((rect) => ({ v: Number(rect.closest("g").id.slice(1)),
  x: rect.x.baseVal.value, y: rect.y.baseVal.value, width: rect.width.baseVal.value,
  height: rect.height.baseVal.value }));
for (const g of document.querySelectorAll("#network .edge")) {
  if (g.closest("[display='none']")) continue;
  const path = g.querySelector("path");
  const shift = /translate\(([-\d.]+) ([-\d.]+)\)/.exec(path.getAttribute("transform") || "");
  const [dx, dy] = shift ? [Number(shift[1]), Number(shift[2])] : [0, 0];
  const [tail, head] = ends[Number(g.id.slice(1))];
  const length = path.getTotalLength();
  for (let at = 0; at <= length; at += 3) {
    const p = path.getPointAtLength(at);
    const hit = boxes.find((b) => b.v !== tail && b.v !== head && p.x + dx > b.x + 1 &&
      p.x + dx < b.x + b.width - 1 && p.y + dy > b.y + 1 && p.y + dy < b.y + b.height - 1);
    if (hit) { found.throughVertices.push(g.id + " (" + tail + " " + head + ") through v" + hit.v); break; }
  }
}
return found;
