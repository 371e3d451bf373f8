// Editing the network in the page, files in and out, and window.maxflow.
// The network edited is a value (page_state.js) with its history: each
// edit makes the next network, which the engine solves and shows, its
// vertices where the network puts them, named as it names them.
"use strict";
const pageState = require("./page_state.js");
const { DrawLimit } = require("./page_drawing.js");
const { engine } = require("./page_shell.js");
const { stepping } = require("./page_stepping.js");
const { $, svg, store, run } = require("./page_view.js");
const { whole, fit, drawingPoint, targetOf } = require("./page_zoom.js");
const { say } = require("./page_exercise.js");

const editing = engine.editing;
const editable = engine.available;
$("files").hidden = !editable;
const { edits, networkText } = pageState;

// A saved page holds the names of its vertices beside its data.
const savedNames = () => {
  const kept = document.getElementById("vertex-names");
  return kept ? JSON.parse(kept.textContent) : [];
};
// The network shown: the history's, or this page's own at its first start
// and after a file is opened (which the history then records).
const ownNetwork = () => pageState.networkOfData(run.data, run.data.places, savedNames());
const networkShown = () => store.state.history.present;
const setHistory = (history) => store.dispatch({ type: "history", history });
const tell = (text, where = $("edit-message")) => { where.textContent = text; };

// Shows `next` solved; throws the engine's refusal. Edits are solved as
// DIMACS, which holds every network the editor makes (edges both ways
// between two vertices too), and reads every field whole.
const solveEdited = (next) => engine.show(networkText(next, "dimacs"),
                                          { format: "dimacs", name: next.name, strict: true,
                                            algorithm: store.state.rule },
                                          next.places.flat());
// Shows the history's network, which the run shown then reads;
// or says why the engine refused it, beside `where`, and keeps the
// history as it was. True when shown.
const showHistory = (next, where) => {
  const before = store.state.history;
  setHistory(next);
  try {
    solveEdited(next.present);
  } catch (error) {
    setHistory(before);
    tell(error.message, where);
    return false;
  }
  editing.unsaved = true;
  keep();
  return true;
};
// Makes the edit, or says why not; true when made. What an edit says (a
// capacity of 0 deletes its edge) stands in the page after it.
const change = (result, where) => {
  if (result.refused) {
    tell(result.refused, where);
    return false;
  }
  editing.said = result.said || "";
  return showHistory(pageState.recorded(store.state.history, result.network), where);
};
const travel = (move) => {
  const next = move(store.state.history);
  if (next !== store.state.history) showHistory(next);
};
const undo = () => travel(pageState.undone);
const redo = () => travel(pageState.redone);

// The vertex or edge chosen for the buttons and Delete.
let selected = null;
const select = (g) => {
  if (selected) selected.classList.remove("selected");
  selected = g;
  if (g) g.classList.add("selected");
  const vertex = g && g.classList.contains("vertex");
  $("make-source").disabled = $("make-sink").disabled = $("vertex-name").disabled = !vertex;
  $("vertex-name").value = vertex ? networkShown().names[Number(g.id.slice(1)) - 1] : "";
  $("delete").disabled = !g;
  $("reverse").disabled = !g || vertex;
};

const addVertex = (point) => change(edits.addVertex(networkShown(), [point.x, point.y]));
const deleteSelected = () => {
  if (!selected) return;
  const index = Number(selected.id.slice(1));
  change(selected.classList.contains("vertex") ? edits.deleteVertex(networkShown(), index)
                                               : edits.deleteEdge(networkShown(), index));
};
const addEdge = (t, h) => {
  const at = run.indexOf.get(t + " " + h);
  if (at !== undefined) { openCapacity(at); return; }
  // The new page opens the new edge's capacity.
  editing.typing = t + " " + h;
  if (!change(edits.addEdge(networkShown(), t, h))) editing.typing = "";
};
const moveVertex = (v, point) => change(edits.moveVertex(networkShown(), v, [point.x, point.y]));
const selectedVertex = () =>
  selected && selected.classList.contains("vertex") ? Number(selected.id.slice(1)) : 0;
const makeEnd = (end) => {
  if (selectedVertex()) change(edits.makeEnd(networkShown(), end, selectedVertex()));
};
const reverseSelected = () => {
  if (selected && selected.classList.contains("edge"))
    change(edits.reverseEdge(networkShown(), Number(selected.id.slice(1))));
};
// A command typed: the field keeps the focus from one run to the next,
// empty once its command is made, so that a network can be built by the
// keyboard alone.
$("command-form").addEventListener("submit", (event) => {
  event.preventDefault();
  editing.commanding = true;
  if (!change(pageState.command(networkShown(), $("command").value))) {
    editing.commanding = false;
    $("command").select();
  }
});
$("name-form").addEventListener("submit", (event) => {
  event.preventDefault();
  if (selectedVertex())
    change(edits.rename(networkShown(), selectedVertex(), $("vertex-name").value));
});

// The capacity of edge i, typed into a field over its label; what the
// engine says of a value it refuses stands beside the field.
const capacityForm = $("capacity-form");
let typedEdge = -1;
const openCapacity = (i) => {
  if (!run.edges[i]) return;
  typedEdge = i;
  const where = run.edges[i].querySelector("text").getBoundingClientRect();
  capacityForm.style.left = where.left + window.scrollX + "px";
  capacityForm.style.top = where.top + window.scrollY - 6 + "px";
  capacityForm.hidden = false;
  tell("", $("capacity-message"));
  const field = $("capacity");
  field.value = String(run.data.edges[i][2]);
  field.setAttribute("aria-label", "capacity of " + run.data.edges[i][0] + run.arrow + run.data.edges[i][1]);
  field.focus();
  field.select();
};
const closeCapacity = () => { capacityForm.hidden = true; typedEdge = -1; };
capacityForm.addEventListener("submit", (event) => {
  event.preventDefault();
  if (typedEdge < 0) return;
  const value = $("capacity").value;
  if (change(edits.setCapacity(networkShown(), typedEdge, value), $("capacity-message")))
    closeCapacity();
});
$("capacity").addEventListener("keydown", (event) => {
  if (event.key === "Escape") { event.preventDefault(); closeCapacity(); }
});

// Edit mode: the drawing takes presses and clicks for the editor, and
// the result of the network is shown as it is edited.
const connectors = [];
const setEditing = (on) => {
  // An edit would change the run that the exercise's questions are about.
  if (on && store.state.exercise) {
    say("Leave exercise mode first (e): an edit would change the run the questions are " +
        "about.");
    on = false;
  }
  editing.on = on && editable;
  reachable(editing.on);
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
    for (const [v, g] of run.vertices) {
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
// A vertex or edge chosen; an edge chosen again (a second Enter) opens its
// capacity.
stepping.picks.push((g) => {
  if (!editing.on) return false;
  if (g === selected && g.classList.contains("edge")) {
    openCapacity(Number(g.id.slice(1)));
    return true;
  }
  select(g.classList.contains("reverse") ? null : g);
  return true;
});
// While editing, every vertex and edge is reached by Tab and named, and
// Enter chooses it.
const reachable = (on) => {
  const network = networkShown();
  for (const g of [...run.vertices.values(), ...run.edges]) {
    if (!g) continue;
    if (!on) {
      for (const name of ["tabindex", "role", "aria-label"]) g.removeAttribute(name);
      continue;
    }
    const i = Number(g.id.slice(1));
    const [t, h, c] = g.classList.contains("vertex") ? [] : network.edges[i];
    // A drawing kept has them already, but where a capacity or a name
    // changed: each written only where it differs.
    const named = [["tabindex", "0"], ["role", "button"], ["aria-label", g.classList.contains("vertex")
      ? "vertex " + i + (network.names[i - 1] !== String(i) ? ", " + network.names[i - 1] : "")
      : "edge " + network.names[t - 1] + " to " + network.names[h - 1] + ", capacity " + c]];
    for (const [name, value] of named) if (g.getAttribute(name) !== value) g.setAttribute(name, value);
  }
};
svg.addEventListener("click", (event) => {
  if (!editing.on) return;
  const g = targetOf(event);
  if (g && g.classList.contains("edge") && !g.classList.contains("reverse") &&
      event.target.tagName === "text") {
    openCapacity(Number(g.id.slice(1)));
    return;
  }
  const press = pressed;
  pressed = null;
  if (g || !press || !press.background ||
      Math.hypot(event.clientX - press.x, event.clientY - press.y) >= 4) return;
  // A click beside what is chosen lets it go; only a click with nothing
  // chosen adds a vertex.
  if (selected) select(null); else addVertex(drawingPoint(event));
});
stepping.quiet.push(() => editing.on);

$("edit").addEventListener("click", () => setEditing(!editing.on));
$("make-source").addEventListener("click", () => makeEnd("source"));
$("make-sink").addEventListener("click", () => makeEnd("sink"));
$("delete").addEventListener("click", deleteSelected);
$("reverse").addEventListener("click", reverseSelected);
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
  if (event.key === "Escape" && selected) {
    select(null);
    return true;
  }
  return false;
};

// Files: a network opened (chosen or dropped) in the format the control
// says, the network shown saved in either format, and the page itself.
const fileMessage = $("file-message");
// A network opened takes the place of the one shown, which undo brings
// back.
// A network of more edges than a drawing can hold in use is opened only
// when asked again ({large: true}), its size said first.
const tooLargeToDraw = (text, options) => {
  if (options.large) return "";
  // Every rule's page has the same edges: the quickest counts them.
  const edges = engine.solve(text, { ...options, algorithm: "" }).edgeCount;
  return edges <= DrawLimit ? "" : "This network has " + edges.toLocaleString("en") +
    " edges: a drawing of more than " + DrawLimit.toLocaleString("en") + " takes the page " +
    "minutes to make and is too dense to read.";
};
const openNetwork = (text, options) => {
  const large = tooLargeToDraw(text, { algorithm: store.state.rule, ...options });
  if (large) throw Object.assign(new Error(large + " Open it with {large: true}."), { large });
  const keptKey = editing.keptKey;
  editing.opened = true;
  editing.keptKey = keyOf(options.name || "network");
  try {
    engine.show(text, { algorithm: store.state.rule, ...options });
  } catch (error) {
    editing.keptKey = keptKey;
    throw error;
  } finally {
    editing.opened = false;
  }
};
// The formats chosen are the place's; each menu shows its own, from the
// start (a browser may restore a menu's choice of an earlier visit).
for (const of of ["open", "save"]) {
  $(of + "-format").value = store.state.formats[of];
  $(of + "-format").addEventListener("change", () => {
    store.dispatch({ type: "format", of, format: $(of + "-format").value });
  });
}
store.bind((before, after) => {
  for (const of of ["open", "save"])
    if (before.formats[of] !== after.formats[of]) $(of + "-format").value = after.formats[of];
});
const openFile = (file) => {
  file.text().then((text) => {
    const format = store.state.formats.open;
    try {
      openNetwork(text, { format, name: file.name });
      editing.unsaved = true;
      keep();
    } catch (error) {
      if (error.large) {
        offerLarge(error.large, () => openNetwork(text, { format, name: file.name, large: true }));
        return;
      }
      const dimacs = format === "maxflow" && pageState.looksLikeDimacs(text);
      fileMessage.textContent = error.message +
        (dimacs ? "\nThis file looks like DIMACS: choose DIMACS to read it." : "");
      fileMessage.hidden = false;
    }
  });
};
// A network too large to draw: its size, and a button to open it anyway.
const offerLarge = (said, open) => {
  fileMessage.textContent = said + " ";
  const anyway = document.createElement("button");
  anyway.textContent = "open it anyway";
  anyway.addEventListener("click", () => {
    fileMessage.hidden = true;
    open();
  });
  fileMessage.append(anyway);
  fileMessage.hidden = false;
};
$("open-file").addEventListener("change", (event) => {
  const [file] = event.target.files;
  if (file) openFile(file);
  event.target.value = "";
});
document.addEventListener("dragover", (event) => {
  if (editable) event.preventDefault();
});
document.addEventListener("drop", (event) => {
  if (!editable) return;
  event.preventDefault();
  const [file] = event.dataTransfer.files;
  if (file) openFile(file);
});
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
const baseName = () => run.data.name.replace(/\.[^.]*$/, "") || "network";
$("save-network").addEventListener("click", () => {
  const format = store.state.formats.save;
  try {
    download(networkText(networkShown(), format),
             baseName() + (format === "dimacs" ? ".max" : ".txt"), "text/plain");
    editing.unsaved = false;
  } catch (error) {
    fileMessage.textContent = error.message;
    fileMessage.hidden = false;
  }
});
$("save-page").addEventListener("click", () => {
  download(engine.pageText(networkShown().names), baseName() + ".html", "text/html");
  editing.unsaved = false;
});

// The network edited is kept in the browser as it changes, under the key
// of where it came from: the page's address and the name of its own
// network, of a file or practice network opened, or a link's digest. So a
// link opened keeps what was kept of another network, and opening the page,
// or the link, again offers its own network back. Leaving with edits not
// saved asks first.
const keyOf = (origin) => "maxflow-page:" + location.pathname + ":" + origin;
const keep = () => {
  try {
    localStorage.setItem(editing.keptKey,
                         JSON.stringify({ at: Date.now(),
                                          network: pageState.keptForm(networkShown()) }));
  } catch (error) {
    // A browser that keeps nothing (private, full, or a file it refuses).
  }
};
const offerKept = () => {
  let kept = null;
  try {
    kept = JSON.parse(localStorage.getItem(editing.keptKey) || "null");
  } catch (error) {
    return;
  }
  const network = kept && pageState.networkOfKept(kept.network);
  if (!network || JSON.stringify(pageState.keptForm(network)) ===
      JSON.stringify(pageState.keptForm(networkShown()))) return;
  $("restore-text").textContent = "This network was edited here on " +
    new Date(kept.at).toLocaleString("en") + ". ";
  $("restore").hidden = false;
  $("restore-yes").addEventListener("click", () => {
    $("restore").hidden = true;
    change({ network });
  });
  $("restore-no").addEventListener("click", () => {
    $("restore").hidden = true;
    try { localStorage.removeItem(editing.keptKey); } catch (error) { /* nothing kept */ }
  });
};
window.addEventListener("beforeunload", (event) => {
  if (!editing.unsaved) return;
  event.preventDefault();
  event.returnValue = "";
});

// A link that carries the network: "#net=" and the network compressed.
// The page opens the network of such an address.
$("copy-link").addEventListener("click", async () => {
  const made = await pageState.addressOf(networkShown());
  if (made.refused) { tell(made.refused, $("link-message")); return; }
  const link = location.href.replace(/#.*$/, "") + "#" + made.address;
  $("link").value = link;
  $("link").hidden = false;
  $("link").select();
  try {
    await navigator.clipboard.writeText(link);
    tell("The link is copied: it opens this network in the page.", $("link-message"));
  } catch (error) {
    tell("Copy the link from the field: it opens this network in the page.", $("link-message"));
  }
});
const addressedNetwork = location.hash.slice(1).split("&").find((f) => f.startsWith("net="));
// The network of a link is the link's: shown, not kept until it is edited.
const openAddressed = (read, field) => {
  if (read.refused) {
    tell("The address's network cannot be opened: " + read.refused + ". The page shows its own.",
         $("link-message"));
    return;
  }
  const before = { history: store.state.history, keptKey: editing.keptKey };
  setHistory(pageState.recorded(store.state.history, read.network));
  editing.keptKey = keyOf("link:" + engine.digest(field).slice(0, 32));
  try {
    solveEdited(read.network);
  } catch (error) {
    setHistory(before.history);
    editing.keptKey = before.keptKey;
    tell(error.message, $("link-message"));
    return;
  }
  offerKept();
};
if (editable) {
  window.maxflow = Object.freeze({
    solve: (text, options) => engine.solve(text, options),
    open: (text, options = {}) => openNetwork(text, options),
    network: (options = {}) => networkText(networkShown(), options.format || "maxflow"),
    generate: (recipe) => engine.generate(recipe),
    page: () => engine.pageText(networkShown().names),
    link: () => pageState.addressOf(networkShown()),
    scores: () => JSON.parse(JSON.stringify(editing.exercised.scores)),
  });
}
// Each run shown: the history records a network opened, each vertex shows
// its name, what was chosen on the old drawing is let go of, and what the
// change said is said; the editor stays open or closed, the command field
// focused where a command made it, the capacity field open on the edge
// being typed.
stepping.runs.push(() => {
  if (!store.state.history) setHistory(pageState.historyOf(ownNetwork()));
  if (editing.opened) {
    setHistory(pageState.recorded(store.state.history, ownNetwork()));
    editing.opened = false;
  }
  for (const [v, g] of run.vertices)
    g.querySelector(".name").textContent = networkShown().names[v - 1] || String(v);
  if (!editing.keptKey) editing.keptKey = keyOf(run.data.name);
  select(null);
  pressed = null;
  closeCapacity();
  for (const id of ["edit-message", "capacity-message", "link-message"]) tell("", $(id));
  fileMessage.hidden = true;
  if (editing.commanding) $("command").value = "";
  if (editable && addressedNetwork && !editing.addressed) {
    editing.addressed = true;
    const field = addressedNetwork.slice(4);
    pageState.networkOfAddress(field).then((read) => openAddressed(read, field));
  } else if (editable && !editing.offered) {
    editing.offered = true;
    offerKept();
  }
  // A drawing kept keeps the editor's dots; its names say the new
  // capacities.
  if (run.fresh) setEditing(editing.on);
  else reachable(editing.on);
  if (editing.said) {
    tell(editing.said);
    editing.said = "";
  }
  if (editing.commanding && editing.on) $("command").focus();
  editing.commanding = false;
  if (engine.warnings().length) {
    fileMessage.textContent = engine.warnings().join("\n");
    fileMessage.hidden = false;
  }
  if (editing.typing) {
    const at = run.indexOf.get(editing.typing);
    editing.typing = "";
    if (at !== undefined) openCapacity(at);
  }
});

module.exports = { addressedNetwork, baseName, download, editKeys, editable, editing, fileMessage,
                   keep, networkShown, networkText, openNetwork, setEditing };
