// Counts what collides on the step-by-step page as it is drawn now: two
// labels, a label on a vertex it does not belong to, and two vertices.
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
const found = { labels: [], onVertex: [], vertices: [] };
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
return found;
