// Editing the network in the page, files in and out, and window.maxflow:
// every edit is solved again by the engine, which writes the page of the
// new network; the page then starts again on it, its vertices where they
// were. What outlives a start (edit mode, undo and redo) is the engine's.
const editing = engine.editing;
const editable = engine.available;
$("files").hidden = !editable;

// The network shown, with the places of its vertices.
const networkShown = () => ({
  name: data.name, vertices: data.vertices, source: data.source, sink: data.sink,
  edges: data.edges.map((edge) => edge.slice()),
  places: [...vertices.keys()].sort((a, b) => a - b).map((v) => {
    const box = vertices.get(v).querySelector("rect");
    return [Number(box.getAttribute("x")) + 40, Number(box.getAttribute("y")) + 25];
  }),
});
const tell = (text, where = $("edit-message")) => { where.textContent = text; };

// Shows `next` solved, and keeps the network before it for undo; or says
// why the engine refused it, beside `where`. True when shown.
// Edits are solved as DIMACS, which holds every network the editor makes
// (edges both ways between two vertices too), and reads every field whole.
const solveEdited = (next) => engine.show(networkText(next, "dimacs"),
                                          { format: "dimacs", name: next.name, strict: true,
                                            algorithm: data.algorithm },
                                          next.places.flat());
const change = (next, where) => {
  const before = networkShown();
  try {
    solveEdited(next);
  } catch (error) {
    tell(error.message, where);
    return false;
  }
  editing.undo.push(before);
  editing.redo = [];
  return true;
};
const travel = (from, to) => {
  const next = from.pop();
  if (!next) return;
  const now = networkShown();
  try {
    solveEdited(next);
    to.push(now);
  } catch (error) {
    from.push(next);
    tell(error.message);
  }
};
const undo = () => travel(editing.undo, editing.redo);
const redo = () => travel(editing.redo, editing.undo);

// The vertex or edge chosen for the buttons and Delete.
let selected = null;
const select = (g) => {
  if (selected) selected.classList.remove("selected");
  selected = g;
  if (g) g.classList.add("selected");
  const vertex = g && g.classList.contains("vertex");
  $("make-source").disabled = $("make-sink").disabled = !vertex;
  $("delete").disabled = !g;
};

const addVertex = (point) => {
  const next = networkShown();
  next.vertices += 1;
  next.places.push([point.x, point.y]);
  change(next);
};
const deleteVertex = (v) => {
  if (v === data.source || v === data.sink) {
    tell("Make another vertex the " + (v === data.source ? "source" : "sink") +
        " first: a network keeps its source and its sink.");
    return;
  }
  change(withoutVertex(networkShown(), v));
};
const deleteEdge = (i) => {
  const next = networkShown();
  next.edges.splice(i, 1);
  change(next);
};
const deleteSelected = () => {
  if (!selected) return;
  const index = Number(selected.id.slice(1));
  if (selected.classList.contains("vertex")) deleteVertex(index); else deleteEdge(index);
};
const addEdge = (t, h) => {
  const at = indexOf.get(t + " " + h);
  if (at !== undefined) { openCapacity(at); return; }
  const next = networkShown();
  next.edges.push([t, h, 1]);
  // The new page opens the new edge's capacity.
  editing.typing = t + " " + h;
  if (!change(next)) editing.typing = "";
};
const moveVertex = (v, point) => {
  const next = networkShown();
  next.places[v - 1] = [point.x, point.y];
  change(next);
};
const makeEnd = (end) => {
  if (!selected || !selected.classList.contains("vertex")) return;
  change(withEnd(networkShown(), end, Number(selected.id.slice(1))));
};

// The capacity of edge i, typed into a field over its label; what the
// engine says of a value it refuses stands beside the field.
const capacityForm = $("capacity-form");
let typedEdge = -1;
const openCapacity = (i) => {
  typedEdge = i;
  const where = edges[i].querySelector("text").getBoundingClientRect();
  capacityForm.style.left = where.left + window.scrollX + "px";
  capacityForm.style.top = where.top + window.scrollY - 6 + "px";
  capacityForm.hidden = false;
  tell("", $("capacity-message"));
  const field = $("capacity");
  field.value = String(data.edges[i][2]);
  field.setAttribute("aria-label", "capacity of " + data.edges[i][0] + arrow + data.edges[i][1]);
  field.focus();
  field.select();
};
const closeCapacity = () => { capacityForm.hidden = true; typedEdge = -1; };
capacityForm.addEventListener("submit", (event) => {
  event.preventDefault();
  if (typedEdge < 0) return;
  const value = $("capacity").value.trim();
  if (!/^\S+$/.test(value)) {
    tell("Type a capacity: a whole number.", $("capacity-message"));
    return;
  }
  const next = networkShown();
  next.edges[typedEdge][2] = value;
  if (change(next, $("capacity-message"))) closeCapacity();
});
$("capacity").addEventListener("keydown", (event) => {
  if (event.key === "Escape") { event.preventDefault(); closeCapacity(); }
});

// Edit mode: the drawing takes presses and clicks for the editor, and
// the result of the network is shown as it is edited.
const connectors = [];
const setEditing = (on) => {
  editing.on = on && editable;
  $("edit").setAttribute("aria-pressed", String(editing.on));
  $("editor").hidden = !editing.on;
  svg.classList.toggle("editing", editing.on);
  for (const dot of connectors) dot.remove();
  connectors.length = 0;
  if (editing.on) {
    engine.warm();
    // Room to add vertices in, as a drawing laid out by the editor has.
    if (whole.width < 900 || whole.height < 500) {
      Object.assign(whole, { width: Math.max(whole.width, 900),
                             height: Math.max(whole.height, 500) });
      fit();
    }
    for (const [v, g] of vertices) {
      const box = g.querySelector("rect");
      const dot = document.createElementNS(svg.namespaceURI, "circle");
      dot.setAttribute("class", "connector");
      dot.setAttribute("cx", String(Number(box.getAttribute("x")) + 80));
      dot.setAttribute("cy", String(Number(box.getAttribute("y")) + 25));
      dot.setAttribute("r", "7");
      dot.dataset.vertex = String(v);
      g.append(dot);
      connectors.push(dot);
    }
  } else {
    select(null);
    closeCapacity();
  }
};

// A press on a vertex moves it; on its dot, it draws an edge to the
// vertex where it ends. A press elsewhere is the view's to drag.
let pressed = null;
const rubber = document.createElementNS(svg.namespaceURI, "line");
rubber.setAttribute("class", "rubber");
stepping.presses.push((event) => {
  if (!editing.on) return false;
  const g = event.target.closest(".vertex");
  if (!g) {
    pressed = { background: true, x: event.clientX, y: event.clientY };
    return false;
  }
  // No text is selected on the way, which a later press would drag away.
  event.preventDefault();
  const v = Number(g.id.slice(1));
  const from = drawingPoint(event);
  pressed = { v, g, from, x: event.clientX, y: event.clientY, moved: false,
              connecting: event.target.classList.contains("connector") };
  svg.setPointerCapture(event.pointerId);
  if (pressed.connecting) {
    const dot = event.target;
    rubber.setAttribute("x1", dot.getAttribute("cx"));
    rubber.setAttribute("y1", dot.getAttribute("cy"));
    rubber.setAttribute("x2", dot.getAttribute("cx"));
    rubber.setAttribute("y2", dot.getAttribute("cy"));
    svg.append(rubber);
  }
  return true;
});
svg.addEventListener("pointermove", (event) => {
  if (!pressed || pressed.background) return;
  if (Math.hypot(event.clientX - pressed.x, event.clientY - pressed.y) >= 4) pressed.moved = true;
  const point = drawingPoint(event);
  if (pressed.connecting) {
    rubber.setAttribute("x2", String(point.x));
    rubber.setAttribute("y2", String(point.y));
  } else if (pressed.moved) {
    pressed.g.setAttribute("transform", "translate(" + (point.x - pressed.from.x) + " " +
                           (point.y - pressed.from.y) + ")");
  }
});
svg.addEventListener("pointerup", (event) => {
  const press = pressed;
  if (!press || press.background) return;
  pressed = null;
  rubber.remove();
  const point = drawingPoint(event);
  if (press.connecting) {
    const under = document.elementFromPoint(event.clientX, event.clientY);
    const target = under && under.closest(".vertex");
    if (target) addEdge(press.v, Number(target.id.slice(1)));
  } else if (press.moved) {
    const [x, y] = networkShown().places[press.v - 1];
    moveVertex(press.v, { x: x + point.x - press.from.x, y: y + point.y - press.from.y });
  } else {
    select(press.g);
  }
});
// A click on an edge selects it, on its label opens its capacity, on the
// empty drawing adds a vertex there. (A vertex is chosen as its press ends,
// which the drawing holds.)
stepping.picks.push((g) => {
  if (!editing.on) return false;
  select(g.classList.contains("reverse") ? null : g);
  return true;
});
svg.addEventListener("click", (event) => {
  if (!editing.on) return;
  const g = event.target.closest(".vertex, .edge");
  if (g && g.classList.contains("edge") && !g.classList.contains("reverse") &&
      event.target.tagName === "text") {
    openCapacity(Number(g.id.slice(1)));
    return;
  }
  const press = pressed;
  pressed = null;
  if (g || !press || !press.background ||
      Math.hypot(event.clientX - press.x, event.clientY - press.y) >= 4) return;
  addVertex(drawingPoint(event));
});
stepping.quiet.push(() => editing.on);

$("edit").addEventListener("click", () => setEditing(!editing.on));
$("make-source").addEventListener("click", () => makeEnd("source"));
$("make-sink").addEventListener("click", () => makeEnd("sink"));
$("delete").addEventListener("click", deleteSelected);
$("undo").addEventListener("click", undo);
$("redo").addEventListener("click", redo);
const editKeys = (event) => {
  if (!editing.on) return false;
  const key = event.key.toLowerCase();
  if ((event.ctrlKey || event.metaKey) && key === "z") {
    if (event.shiftKey) redo(); else undo();
    return true;
  }
  if ((event.ctrlKey || event.metaKey) && key === "y") { redo(); return true; }
  if ((event.key === "Delete" || event.key === "Backspace") && selected) {
    deleteSelected();
    return true;
  }
  return false;
};

// Files: a network opened (chosen or dropped) in the format the control
// says, the network shown saved in either format, and the page itself.
const fileMessage = $("file-message");
const openFile = (file) => {
  file.text().then((text) => {
    try {
      engine.show(text, { format: $("open-format").value, name: file.name,
                         algorithm: data.algorithm });
      editing.undo = [];
      editing.redo = [];
    } catch (error) {
      fileMessage.textContent = error.message;
      fileMessage.hidden = false;
    }
  });
};
$("open-file").addEventListener("change", (event) => {
  const [file] = event.target.files;
  if (file) openFile(file);
  event.target.value = "";
});
document.addEventListener("dragover", (event) => {
  if (editable) event.preventDefault();
}, { signal });
document.addEventListener("drop", (event) => {
  if (!editable) return;
  event.preventDefault();
  const [file] = event.dataTransfer.files;
  if (file) openFile(file);
}, { signal });
const download = (text, fileName, type) => {
  const link = document.createElement("a");
  const url = URL.createObjectURL(new Blob([text], { type }));
  link.setAttribute("href", url);
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
};
const baseName = () => data.name.replace(/\.[^.]*$/, "") || "network";
$("save-network").addEventListener("click", () => {
  const format = $("save-format").value;
  try {
    download(networkText(networkShown(), format), baseName() + (format === "dimacs" ? ".max" : ".txt"),
             "text/plain");
  } catch (error) {
    fileMessage.textContent = error.message;
    fileMessage.hidden = false;
  }
});
$("save-page").addEventListener("click", () =>
  download(engine.pageText(), baseName() + ".html", "text/html"));

if (editable) {
  window.maxflow = Object.freeze({
    solve: (text, options) => engine.solve(text, options),
    open: (text, options = {}) => {
      engine.show(text, { algorithm: data.algorithm, ...options });
      editing.undo = [];
      editing.redo = [];
    },
    network: (options = {}) => networkText(networkShown(), options.format || "maxflow"),
  });
}
setEditing(editing.on);
if (engine.warnings().length) {
  fileMessage.textContent = engine.warnings().join("\n");
  fileMessage.hidden = false;
}
if (editing.typing) {
  const at = indexOf.get(editing.typing);
  editing.typing = "";
  if (at !== undefined) openCapacity(at);
}
