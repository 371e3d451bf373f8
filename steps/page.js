"use strict";
(() => {
  const data = JSON.parse(document.getElementById("steps").textContent);
  const model = pageModel(data);
  const { count, lastFrame, amountText, val, arrow, ordinal, flowsAfter, residualsAfter,
          searchAfter, takesAfter, takeCount, totalAfter, replay, passLines, takeCaption } = model;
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
  let residualView = false;
  // Whether stepping goes through the takes of each search.
  let searchesOpen = false;
  // Beyond this many edges, unused edges are drawn faint and only the
  // frame's path, its bottleneck and the cut keep their labels, unless
  // every label is asked for.
  const focus = data.edges.length > 40;
  // What the step shown has, for the box that a pointer or a tap opens.
  const state = { flow: [], residual: new Map(), vals: new Map(), places: new Map() };


  // The drawn arc of the residual network from a to b: the edge from a to
  // b, else the reverse arc of the edge from b to a.
  const arcOf = (a, b) => {
    const along = indexOf.get(a + " " + b);
    return along !== undefined ? edges[along] : reverses[indexOf.get(b + " " + a)];
  };
  // The pair an arc of the residual network runs from and to.
  const pairOf = (g) => {
    const [t, h] = data.edges[Number(g.id.slice(1))];
    return g.id[0] === "e" ? [t, h] : [h, t];
  };


  // What a step shows of each edge, arc and vertex: its classes, whether
  // it is drawn and its texts (an edge's label; a vertex's name, val and
  // place), drafted first and written to the page once, where they
  // changed, so that a step costs the browser only what it changes.
  // Every edge and arc answers a pointer or a finger a few pixels beside
  // its line: an invisible wide copy of it lies along it.
  for (const g of [...edges, ...reverses]) {
    if (!g) continue;
    const line = g.querySelector("path");
    const hit = line.cloneNode();
    hit.setAttribute("class", "hit");
    hit.removeAttribute("marker-end");
    hit.removeAttribute("marker-start");
    line.after(hit);
  }
  // Unused and faint edges lie under the others, so that what the step is
  // about is drawn, and found by the pointer, on top.
  const firstVertex = svg.querySelector(".vertex");
  const under = new Set();
  const layer = () => {
    for (const g of edges) {
      const low = classes(g).has("unused") || classes(g).has("faint");
      if (low === under.has(g)) continue;
      if (low) { under.add(g); svg.insertBefore(g, svg.querySelector(".edge")); }
      else { under.delete(g); svg.insertBefore(g, firstVertex); }
    }
  };
  const drafts = new Map();
  for (const g of [...edges, ...reverses, ...vertices.values()]) {
    if (!g) continue;
    const texts = [...g.querySelectorAll("text")];
    const written = { classes: g.getAttribute("class"), display: g.getAttribute("display") ||
                      "inline", texts: texts.map((t) => t.textContent) };
    drafts.set(g, { classes: new Set(g.classList), display: written.display,
                    texts: written.texts.slice(), elements: texts, written });
  }
  const classes = (g) => drafts.get(g).classes;
  const restyle = (g, ...names) => { drafts.get(g).classes = new Set(names); };
  const toggle = (g, name, on) => { if (on) classes(g).add(name); else classes(g).delete(name); };
  const draw = (g, shown) => { drafts.get(g).display = shown ? "inline" : "none"; };
  const label = (g, text, at = 0) => { drafts.get(g).texts[at] = text; };
  const commit = () => {
    for (const [g, d] of drafts) {
      const names = [...d.classes].join(" ");
      if (names !== d.written.classes) g.setAttribute("class", (d.written.classes = names));
      if (d.display !== d.written.display) g.setAttribute("display", (d.written.display = d.display));
      d.texts.forEach((text, i) => {
        if (text !== d.written.texts[i]) d.elements[i].textContent = d.written.texts[i] = text;
      });
    }
  };

  const showSearch = (vals, places, onPath) => {
    state.vals = vals;
    state.places = places;
    for (const [v, g] of vertices) {
      label(g, vals.has(v) ? val(vals.get(v)) : "", 1);
      label(g, places.has(v) ? "#" + places.get(v) : "", 2);
      for (const name of ["source-side", "in-tree", "taking", "chosen", "next-take", "wrong"])
        toggle(g, name, false);
      toggle(g, "on-path", onPath.has(v));
    }
  };
  // The vals and places of a search as it ended.
  const showFoundBy = (search, onPath) => {
    const vals = new Map(), places = new Map();
    search.taken.forEach((v, i) => { vals.set(v, search.vals[i]); places.set(v, i + 1); });
    search.reached.forEach((v, i) => vals.set(v, search.vals[search.taken.length + i]));
    showSearch(vals, places, onPath);
  };
  const noSearch = () => showSearch(new Map(), new Map(), new Set());

  // The residual network after n augmentations: every arc with residual
  // capacity, labelled with it.
  const drawResidual = (n) => {
    const residual = residualsAfter(Math.min(n, count));
    const show = (g, amount) => {
      if (!g) return;
      if (g.id[0] === "r") restyle(g, "edge", "reverse", "residual");
      else restyle(g, "edge", "residual");
      draw(g, amount > 0);
      label(g, amount > 0 ? String(amount) : "");
    };
    data.edges.forEach(([t, h], i) => {
      show(edges[i], residual.get(t + " " + h));
      show(reverses[i], residual.get(h + " " + t));
    });
    return residual;
  };

  // Frame n in the residual view, with the arcs of the next widest path.
  const showResidual = (n) => {
    const after = Math.min(n, count);
    drawResidual(n);
    const next = after < count ? data.frames[after] : null;
    if (next)
      next.path.slice(1).forEach((b, i) => classes(arcOf(next.path[i], b)).add("next"));
    showSearch(new Map(), new Map(), new Set(next ? next.path : []));
    $("caption").textContent = "The residual network after " + after + " augmentation" +
      (after === 1 ? "" : "s") + ": every arc with room left, with its residual capacity. " +
      (next ? "The next search finds " + next.path.join(" ") + ", " + next.amount + " wide."
            : "No path from the source to the sink is left: the flow is maximum.");
  };

  const showFlows = (n) => {
    const flow = flowsAfter(Math.min(n, count));
    const frame = n >= 1 && n <= count ? data.frames[n - 1] : null;
    const steps = frame ? frame.steps : [];
    for (const g of reverses) if (g) draw(g, false);
    edges.forEach((g, i) => {
      const c = data.edges[i][2];
      restyle(g, "edge");
      draw(g, true);
      toggle(g, "saturated", n > 0 && flow[i] === c);
      toggle(g, "unused", n > 0 && flow[i] === 0);
      label(g, n > 0 ? flow[i] + "/" + c : "cap " + c);
    });
    for (const [edge, forward, bottleneck] of steps) {
      const g = edges[edge];
      classes(g).add("path").add(forward ? "along" : "cancels");
      toggle(g, "bottleneck", bottleneck === 1);
    }
    if (frame) {
      showFoundBy(frame, new Set(frame.path));
      $("caption").textContent = "Augmentation " + n + " of " + count + ": " + frame.amount +
        " along " + frame.path.join(" ") + "." +
        model.cancelled(n).map((text) => " " + text).join("") + " Total " + totalAfter(n) + ".";
    } else if (n === 0) {
      noSearch();
      $("caption").textContent = "The network: " + vertices.size + " vertices, " +
        data.edges.length + " edges with their capacities, from source " + data.source +
        " to sink " + data.sink + ".";
    } else {
      showFoundBy(data.last, new Set());
      const side = new Set(data.sourceSide);
      const cut = new Set(data.cutEdges);
      for (const [v, g] of vertices) toggle(g, "source-side", side.has(v));
      edges.forEach((g, i) => toggle(g, "cut", cut.has(i)));
      $("caption").textContent = data.source === data.sink
        ? "The source is also the sink: no flow and no cut."
        : "Maximum flow " + data.total + " = capacity of the cut " + data.cut;
    }
  };



  // Take k of the search after frame n on the residual network it runs on:
  // the tree, the arcs that joined it, the vertex taken and its offers.
  const showTake = (n, k, hideNext = false) => {
    const residual = drawResidual(n);
    const step = replay(n, k);
    showSearch(step.vals, step.places, new Set());
    for (const [v, g] of vertices) {
      toggle(g, "in-tree", step.tree.has(v));
      toggle(g, "taking", v === step.taken);
    }
    for (const [v, dad] of step.dads)
      if (step.tree.has(v)) classes(arcOf(dad, v)).add("tree");
    for (const [i] of step.raised) classes(arcOf(step.taken, i)).add("offer");
    if (!hideNext && step.next > 0) classes(vertices.get(step.next)).add("next-take");
    $("caption").textContent = takeCaption(k, step, residual, hideNext);
    const pass = $("pass");
    pass.replaceChildren(...passLines(step, hideNext).map((line) => {
      const item = document.createElement("li");
      item.textContent = line;
      return item;
    }));
    return step;
  };

  // Faint unused edges and no labels but those of the frame's path, its
  // bottleneck, the cut and the search's arcs, where the network is large.
  const quieten = () => {
    const quiet = focus && !$("all-labels").checked;
    const kept = ["path", "bottleneck", "cut", "next", "tree", "offer"];
    edges.concat(reverses).forEach((g) => {
      if (!g) return;
      const has = classes(g);
      const keep = kept.some((c) => has.has(c));
      toggle(g, "faint", quiet && !keep && (has.has("unused") || has.has("residual")));
      toggle(g, "quiet", quiet && !keep);
    });
  };

  // Where the page stands: frame n, or take k (from 1) of the search that
  // runs after it.
  let at = { n: lastFrame, k: 0 };
  const tooLarge = "This search is too large to show take by take: the page holds " +
    data.takeRoom.toLocaleString("en") + " takes, raised vals and choices in all.";

  const render = (position, hideNext = false) => {
    const { n, k } = position;
    state.flow = flowsAfter(Math.min(n, count));
    state.residual = residualsAfter(Math.min(n, count));
    $("pass").replaceChildren();
    let takeText = "";
    if (k > 0) {
      showTake(n, k, hideNext);
      takeText = "take " + k + " of " + takeCount(n) + " of the search after frame " + n;
    } else {
      if (residualView) showResidual(n); else showFlows(n);
      if (searchesOpen && searchAfter(n) && !takesAfter(n)) takeText = tooLarge;
    }
    quieten();
    layer();
    commit();
    $("take").textContent = takeText;
    $("explanation").hidden = n !== lastFrame || residualView || k > 0;
    // The residual network has a legend of its own; a take is drawn on it.
    $("legend").hidden = residualView && k === 0;
    $("residual-legend").hidden = !residualView && k === 0;
    slider.value = String(n);
    $("frame").textContent = "Frame " + n + " of " + lastFrame;
  };

  const address = () => "#step=" + at.n + (at.k ? "." + at.k : "") +
    (residualView && !at.k ? "&view=residual" : "") + (exercise ? "&mode=exercise" : "");

  const show = (position) => {
    const n = Math.max(0, Math.min(lastFrame, position.n));
    const k = takeCount(n) ? Math.max(0, Math.min(takeCount(n), position.k || 0)) : 0;
    at = { n, k };
    closeQuestion();
    render(at);
    $("view").setAttribute("aria-pressed", String(residualView));
    $("search").setAttribute("aria-pressed", String(at.k > 0));
    $("score").hidden = !exercise || n !== lastFrame;
    history.replaceState(null, "", address());
  };


  const after = (position) => model.after(position, searchesOpen);
  const before = (position) => model.before(position, searchesOpen);

  // Into the search after the frame shown (at the cut, the last one), and
  // the takes of every search on the way; or out of the search shown, and
  // the frames only.
  const toggleSearches = () => {
    if (held()) return;
    searchesOpen = at.k === 0;
    const n = at.n === lastFrame && searchesOpen ? count : at.n;
    show(searchesOpen && takeCount(n) ? { n, k: 1 } : { n: at.n, k: 0 });
  };

  // Exercise mode: before each augmentation the learner finds its path,
  // its bottleneck and its amount, and in an open search the vertex taken
  // next; each answer is checked against the run.
  let exercise = false;
  let question = null;
  const answered = new Set();
  const score = { path: [0, 0], bottleneck: [0, 0], amount: [0, 0], take: [0, 0] };
  const scoreText = () => {
    const part = (name, [right, asked]) => name + " " + right + " of " + asked;
    return part("Paths", score.path) + " right, " + part("bottlenecks", score.bottleneck) +
      ", " + part("amounts", score.amount) +
      (score.take[1] ? ", " + part("search takes", score.take) : "");
  };
  const say = (text) => { $("feedback").textContent = text; };
  const ask = (text) => {
    $("question").textContent = text;
    $("exercise").hidden = false;
  };
  // Scores each question on its first answer only.
  const scored = new Set();
  const mark = (right) => {
    const key = question.kind + " " + question.n + "." + (question.k || 0);
    if (scored.has(key)) return;
    scored.add(key);
    const tally = score[question.kind];
    tally[1] += 1;
    if (right) tally[0] += 1;
  };
  // In a question, what it asks about is reached by Tab and named: the
  // vertices, or the arcs with their residual capacity; nothing else is.
  const answerable = (kind, residual) => {
    for (const g of [...vertices.values(), ...edges, ...reverses]) {
      if (!g) continue;
      const vertex = g.classList.contains("vertex");
      if (kind && (vertex ? kind !== "bottleneck" : kind === "bottleneck")) {
        g.setAttribute("tabindex", "0");
        g.setAttribute("role", "button");
        g.setAttribute("aria-label", vertex ? "vertex " + g.id.slice(1)
          : "arc " + pairOf(g).join(" to ") + ", residual capacity " +
            (residual.get(pairOf(g).join(" ")) || 0));
      } else {
        for (const name of ["tabindex", "role", "aria-label"]) g.removeAttribute(name);
      }
    }
  };
  function closeQuestion() {
    question = null;
    answerable(null);
    $("amount-form").hidden = true;
    $("reveal").hidden = true;
    $("question").textContent = "";
    $("score").textContent = scoreText();
  }

  // The residual network before augmentation n, with the path chosen so
  // far, for the questions about it.
  const showBefore = (n, chosen) => {
    const residual = drawResidual(n - 1);
    noSearch();
    for (const v of chosen) classes(vertices.get(v)).add("chosen");
    chosen.slice(1).forEach((b, i) => classes(arcOf(chosen[i], b)).add("next"));
    quieten();
    commit();
    $("caption").textContent = "Before augmentation " + n + " of " + count +
      ": the residual network after " + (n - 1) + ", with every arc's residual capacity.";
    $("frame").textContent = "Frame " + (n - 1) + " of " + lastFrame;
    $("take").textContent = "";
    $("pass").replaceChildren();
    $("explanation").hidden = true;
    return residual;
  };

  const askPath = (n) => {
    const frame = data.frames[n - 1];
    question = { kind: "path", n, frame, chosen: [data.source] };
    question.residual = showBefore(n, question.chosen);
    ask("Question: click the vertices of the next widest path, from the source " +
        data.source + " to the sink " + data.sink + ". The source is chosen.");
    answerable("path");
    say("");
    $("reveal").hidden = false;
  };
  const askBottleneck = () => {
    question.kind = "bottleneck";
    ask("Question: click the bottleneck arc of the path " + question.frame.path.join(arrow) +
        ": the arc with the least residual capacity.");
    answerable("bottleneck", question.residual);
  };
  const askAmount = () => {
    question.kind = "amount";
    ask("Question: how much flow does the path carry?");
    answerable(null);
    $("amount-form").hidden = false;
    $("amount").value = "";
    $("amount").focus();
  };
  const askTake = (n, k) => {
    render({ n, k: k - 1 }, true);
    question = { kind: "take", n, k, step: replay(n, k - 1) };
    $("take").textContent = "before take " + k + " of the search after frame " + n;
    ask("Question: which vertex does the search take next? Click it.");
    answerable("take");
    say("");
    $("reveal").hidden = false;
  };

  const answerPath = (v) => {
    const { frame, chosen } = question;
    const judged = model.judgeVertexOfPath(frame, chosen, question.residual, v);
    if (judged.right) {
      chosen.push(v);
      showBefore(question.n, chosen);
      if (chosen.length < frame.path.length) {
        say("So far " + chosen.join(arrow) + ": which vertex comes next?");
        return true;
      }
      mark(true);
      say("Right: the widest path is " + chosen.join(arrow) + ".");
      askBottleneck();
      return true;
    }
    mark(false);
    say("Not quite: " + judged.reason + " Try again, or show the answer.");
    return false;
  };

  const answerArc = (g) => {
    const [a, b] = pairOf(g);
    const judged = model.judgeBottleneck(question.frame, a, b);
    if (judged.right) {
      mark(true);
      say("Right: " + a + arrow + b + ", with " + judged.room + " left, is the " +
          "narrowest arc of the path.");
      askAmount();
      return true;
    }
    mark(false);
    say("Not quite: " + judged.reason + " Try again, or show the answer.");
    return false;
  };

  const answerAmount = () => {
    const { frame } = question;
    const judged = model.judgeAmount(frame, $("amount").value);
    if (!judged.answer) {
      say(judged.reason);
      return;
    }
    mark(judged.right);
    if (judged.right) {
      finishPath("Right: the path carries " + frame.amount + ", its bottleneck's residual " +
                 "capacity; the total becomes " + totalAfter(question.n) + ".");
      return;
    }
    say("Not quite: " + judged.reason + " Try again, or show the answer.");
  };

  const finishPath = (text) => {
    const n = question.n;
    answered.add(n + "");
    show({ n, k: 0 });
    say(text);
  };

  const answerTake = (v) => {
    const { step, n, k } = question;
    const judged = model.judgeTake(n, k, step, v);
    mark(judged.right);
    if (judged.right) {
      answered.add(n + "." + k);
      show({ n, k });
      say("Right: " + v + ", with " + val(step.vals.get(v) || 0) + ", is the widest outside " +
          "the tree.");
      return true;
    }
    say("Not quite: " + judged.reason + " Try again, or show the answer.");
    return false;
  };

  const reveal = () => {
    if (!question) return;
    mark(false);
    const { kind, frame, n, k } = question;
    if (kind === "take") {
      answered.add(n + "." + k);
      show({ n, k });
      say("The search takes " + takesAfter(n)[k - 1][0] + ".");
    } else if (kind === "path") {
      question.chosen = frame.path.slice();
      showBefore(n, question.chosen);
      say("The widest path is " + frame.path.join(arrow) + ".");
      askBottleneck();
    } else if (kind === "bottleneck") {
      const i = frame.steps.findIndex((s) => s[2] === 1);
      say("The bottleneck is " + frame.path[i] + arrow + frame.path[i + 1] + ", with " +
          frame.amount + " left.");
      askAmount();
    } else {
      finishPath("The path carries " + frame.amount + ".");
    }
  };

  // A wrong answer stays marked, unlike the focus, until the drawing
  // changes.
  const choose = (g) => {
    if (!question) return;
    let right = true;
    if (g.classList.contains("vertex")) {
      const v = Number(g.id.slice(1));
      if (question.kind === "path") right = answerPath(v);
      else if (question.kind === "take") right = answerTake(v);
    } else if (question.kind === "bottleneck") {
      right = answerArc(g);
    }
    if (!right) {
      toggle(g, "wrong", true);
      commit();
    }
  };

  // A question holds the page where it is: the steps that would show its
  // answer, or leave it, wait until it is answered or its answer shown.
  const held = () => {
    if (!question) return false;
    say("The page waits for the answer: answer the question, or show the answer, first.");
    return true;
  };

  // The next step, or the question before it in exercise mode. Returns
  // false where a question stops the way.
  const forward = () => {
    if (held()) return false;
    const next = after(at);
    if (exercise && next.n <= lastFrame) {
      if (next.k > 1 && !answered.has(next.n + "." + next.k)) {
        askTake(next.n, next.k);
        return false;
      }
      if (next.k === 0 && next.n >= 1 && next.n <= count && !answered.has(next.n + "")) {
        askPath(next.n);
        return false;
      }
    }
    show(next);
    return true;
  };

  const setExercise = (on) => {
    exercise = on;
    $("exercise-mode").setAttribute("aria-pressed", String(exercise));
    $("exercise").hidden = !exercise;
    say(exercise ? "Exercise mode: step forward, and the page asks before it shows." : "");
  };

  // The view: a part of the drawing, zoomed about a point, moved by
  // dragging; the same in every frame.
  const full = svg.viewBox.baseVal;
  const whole = { x: full.x, y: full.y, width: full.width, height: full.height };
  const view = { ...whole };
  const applyView = () =>
    svg.setAttribute("viewBox", [view.x, view.y, view.width, view.height].join(" "));
  const zoom = (factor, about = { x: view.x + view.width / 2, y: view.y + view.height / 2 }) => {
    const width = Math.min(whole.width * 4, Math.max(whole.width / 40, view.width / factor));
    const scale = width / view.width;
    view.x = about.x - (about.x - view.x) * scale;
    view.y = about.y - (about.y - view.y) * scale;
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
  // A press becomes a drag once it moves, so that a click still reaches
  // the vertex or edge under it; two fingers pinch to zoom about their
  // middle and move the view with it.
  let dragFrom = null;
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
    dragFrom = { point: drawingPoint(event), x: event.clientX, y: event.clientY, moving: false };
  });
  svg.addEventListener("pointermove", (event) => {
    if (fingers.has(event.pointerId)) fingers.set(event.pointerId, event);
    if (pinchFrom && fingers.size === 2) {
      const now = pinch();
      const before = drawingPoint(pinchFrom.middle);
      if (pinchFrom.gap > 0 && now.gap > 0) zoom(now.gap / pinchFrom.gap, before);
      const after = drawingPoint(now.middle);
      view.x -= after.x - before.x;
      view.y -= after.y - before.y;
      applyView();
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
    view.x -= point.x - dragFrom.point.x;
    view.y -= point.y - dragFrom.point.y;
    applyView();
  });
  const endDrag = (event) => {
    fingers.delete(event.pointerId);
    if (fingers.size < 2) pinchFrom = null;
    dragFrom = null;
  };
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
        (state.places.has(v) ? ", taken " + ordinal(state.places.get(v)) : ", not taken");
    }
    const i = Number(g.id.slice(1));
    const [t, h, c] = data.edges[i];
    return "Edge " + t + arrow + h + ": capacity " + c + ", flow " + state.flow[i] +
      "; residual " + t + arrow + h + " " + state.residual.get(t + " " + h) + ", " + h +
      arrow + t + " " + state.residual.get(h + " " + t);
  };
  const openInfo = (event) => {
    const g = event.target.closest(".vertex, .edge");
    if (!g || question) { info.hidden = true; return; }
    info.textContent = describe(g);
    info.style.left = event.pageX + 14 + "px";
    info.style.top = event.pageY + 14 + "px";
    info.hidden = false;
  };
  svg.addEventListener("pointerover", openInfo);
  svg.addEventListener("click", (event) => {
    const g = event.target.closest(".vertex, .edge");
    if (question && g) choose(g); else openInfo(event);
  });
  // A finger leaves when it lifts: the box it opened stays until the next tap.
  svg.addEventListener("pointerleave", (event) => {
    if (event.pointerType !== "touch") info.hidden = true;
  });

  // Play: a step at the chosen speed, up to the cut, where it stops; and
  // at a question in exercise mode.
  let playing = null;
  const stop = () => {
    clearInterval(playing);
    playing = null;
    $("play").textContent = "play";
  };
  const play = () => {
    if (playing) { stop(); return; }
    if (held()) return;
    if (at.n === lastFrame) show({ n: 0, k: 0 });
    $("play").textContent = "pause";
    playing = setInterval(() => {
      if (!forward() || at.n === lastFrame) stop();
    }, 1000 / Number($("speed").value));
  };

  // The handout: every frame, and with "print the takes too" every take, on
  // a landscape sheet of its own, made for printing and taken away after.
  // Its labels print 8 pt high (11 CSS pixels): where the whole network is
  // too large for that, each sheet with a path is followed by one of the
  // part around the path.
  const handoutLimit = 300;
  // A sheet's drawing in CSS pixels, 25.5 cm by 13 cm, as the print style
  // has it.
  const sheet = { width: (25.5 * 96) / 2.54, height: (13 * 96) / 2.54 };
  const printedLabel = 11;
  // Beyond this size, in the drawing's units, labels would cover it.
  const largestLabel = 40;
  const labelFor = (box) =>
    printedLabel / Math.min(sheet.width / box.width, sheet.height / box.height);
  const sheetsToPrint = () => {
    const withTakes = $("print-takes").checked;
    const next = (p) => (withTakes && p.k < takeCount(p.n) ? { n: p.n, k: p.k + 1 }
                                                            : { n: p.n + 1, k: 0 });
    const sheets = [];
    for (let p = { n: 0, k: 0 }; p.n <= lastFrame; p = next(p)) sheets.push(p);
    return sheets;
  };
  const tooLargeToRead = () => labelFor(whole) > largestLabel;
  // The path a sheet shows: its augmentation's, or in a take the one its
  // search finds.
  const pathOf = ({ n, k }) => {
    const frame = k > 0 ? (n < count ? data.frames[n] : null) : (n >= 1 && n <= count ?
      data.frames[n - 1] : null);
    return frame ? frame.path : [];
  };
  // The part of the drawing around the vertices, in the sheet's
  // proportions.
  const around = (path) => {
    const boxes = path.map((v) => vertices.get(v).querySelector("rect").getBBox());
    const left = Math.min(...boxes.map((b) => b.x)) - 60;
    const top = Math.min(...boxes.map((b) => b.y)) - 60;
    let width = Math.max(...boxes.map((b) => b.x + b.width)) + 60 - left;
    let height = Math.max(...boxes.map((b) => b.y + b.height)) + 60 - top;
    const aspect = sheet.width / sheet.height;
    if (width / height < aspect) width = height * aspect; else height = width / aspect;
    return { x: left, y: top, width, height };
  };
  const picture = (box, label) => {
    const clone = svg.cloneNode(true);
    clone.setAttribute("viewBox", [box.x, box.y, box.width, box.height].join(" "));
    clone.style.setProperty("--label", label + "px");
    for (const g of clone.querySelectorAll("[display='none']")) g.remove();
    for (const g of clone.querySelectorAll("[id]")) g.removeAttribute("id");
    clone.removeAttribute("id");
    return clone;
  };
  const paragraph = (text) => {
    const p = document.createElement("p");
    p.textContent = text;
    return p;
  };
  const makeHandout = () => {
    const handout = document.createElement("section");
    const sheets = sheetsToPrint();
    const kept = sheets.length > handoutLimit
      ? sheets.slice(0, handoutLimit - 1).concat(sheets.slice(-1)) : sheets;
    const tooLarge = tooLargeToRead();
    const label = Math.min(labelFor(whole), largestLabel);
    const shown = at;
    kept.forEach((p, i) => {
      render(p);
      const page = document.createElement("div");
      page.className = "sheet";
      if (i === 0) page.append($("title").cloneNode(true));
      const caption = $("caption").cloneNode(true);
      caption.className = "caption";
      page.append(paragraph($("frame").textContent + ($("take").textContent ? ", " +
        $("take").textContent : "")), caption, picture(whole, label));
      if (p.k > 0) page.append($("pass").cloneNode(true));
      if (i === 0) page.append($("legend").cloneNode(true));
      if (p.n === lastFrame) page.append($("explanation").cloneNode(true));
      const path = pathOf(p);
      if (tooLarge) {
        page.append(paragraph("The network is too large for its numbers to be read on " +
          "paper whole" + (path.length ? ": the next sheet shows the part around the path."
                                       : "; the page itself zooms in on any part.")));
      }
      if (i === kept.length - 1 && kept.length < sheets.length) {
        page.append(paragraph("The handout holds the first " + (handoutLimit - 1) + " of " +
          sheets.length + " steps and the last."));
      }
      handout.append(page);
      if (tooLarge && path.length) {
        const detail = document.createElement("div");
        detail.className = "sheet";
        const box = around(path);
        detail.append(paragraph($("frame").textContent + ": the part around the path " +
          path.join(arrow)), picture(box, Math.min(labelFor(box), largestLabel)));
        handout.append(detail);
      }
    });
    for (const element of handout.querySelectorAll("[id]")) element.removeAttribute("id");
    handout.id = "handout";
    if (!question) render(shown);
    else if (question.kind === "take") render({ n: question.n, k: question.k - 1 }, true);
    else showBefore(question.n, question.chosen);
    document.body.append(handout);
  };
  // Before a large handout is built, the page says what printing gives,
  // and a second press prints it.
  let warned = false;
  const printHandout = () => {
    const sheets = sheetsToPrint().length * (tooLargeToRead() ? 2 : 1);
    const printed = Math.min(sheets, handoutLimit * (tooLargeToRead() ? 2 : 1));
    const note = $("print-note");
    if (!warned && (sheets > 40 || printed * svg.querySelectorAll("*").length > 400000)) {
      warned = true;
      note.textContent = "Printing makes " + printed + " sheets" + (printed < sheets
        ? ", the first of " + sheets : "") + ", each with the whole network of " + vertices.size +
        " vertices. Press print again to print them.";
      note.hidden = false;
      return;
    }
    warned = false;
    note.hidden = true;
    window.print();
  };
  const dropHandout = () => { if ($("handout")) $("handout").remove(); };
  window.addEventListener("beforeprint", () => { dropHandout(); makeHandout(); });
  window.addEventListener("afterprint", dropHandout);

  const addressed = () => {
    const fields = new Map(location.hash.slice(1).split("&").map((f) => f.split("=")));
    residualView = fields.get("view") === "residual";
    setExercise(fields.get("mode") === "exercise");
    const match = /^(\d+)(?:\.(\d+))?$/.exec(fields.get("step") || "");
    if (!match) return exercise ? { n: 0, k: 0 } : { n: lastFrame, k: 0 };
    if (match[2]) searchesOpen = true;
    return { n: Number(match[1]), k: match[2] ? Number(match[2]) : 0 };
  };
  // Moves that a question holds back.
  const go = (where) => () => { if (!held()) show(where()); };
  const toFirst = go(() => ({ n: 0, k: 0 }));
  const back = go(() => before(at));
  const toLast = go(() => ({ n: lastFrame, k: 0 }));
  $("first").addEventListener("click", toFirst);
  $("previous").addEventListener("click", back);
  $("next").addEventListener("click", forward);
  $("last").addEventListener("click", toLast);
  $("play").addEventListener("click", play);
  $("speed").addEventListener("change", () => { if (playing) { stop(); play(); } });
  $("zoom-in").addEventListener("click", () => zoom(1.25));
  $("zoom-out").addEventListener("click", () => zoom(0.8));
  $("zoom-fit").addEventListener("click", fit);
  const toggleView = () => {
    if (held()) return;
    residualView = !residualView;
    show(at);
  };
  $("view").addEventListener("click", toggleView);
  $("search").addEventListener("click", toggleSearches);
  const toggleExercise = () => { setExercise(!exercise); show(at); };
  $("exercise-mode").addEventListener("click", toggleExercise);
  $("print").addEventListener("click", printHandout);
  $("reveal").addEventListener("click", reveal);
  $("amount-form").addEventListener("submit", (event) => {
    event.preventDefault();
    if (question && question.kind === "amount") answerAmount();
  });
  $("all-labels").addEventListener("change", () => { quieten(); commit(); });
  $("labels").hidden = !focus;
  $("print-takes-label").hidden = !data.frames.concat([data.last]).some((f) => f.takes);
  slider.addEventListener("input", () => {
    if (held()) slider.value = String(at.n);
    else show({ n: Number(slider.value), k: 0 });
  });
  window.addEventListener("hashchange", () => show(addressed()));
  // One-key shortcuts work wherever focus is but in a text field; on the
  // slider and the speed, the arrows, Home and End are theirs.
  document.addEventListener("keydown", (event) => {
    const target = event.target;
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (target.tagName === "INPUT" && !["range", "checkbox"].includes(target.type)) return;
    const own = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End"];
    if ((target.tagName === "SELECT" || target.type === "range") && own.includes(event.key))
      return;
    const g = target.closest && target.closest(".vertex, .edge");
    if (g && (event.key === "Enter" || event.key === " ")) {
      event.preventDefault();
      choose(g);
      return;
    }
    const moves = { ArrowLeft: back, ArrowRight: forward, Home: toFirst, End: toLast };
    const keys = { "+": () => zoom(1.25), "=": () => zoom(1.25), "-": () => zoom(0.8), "0": fit,
                   r: toggleView, p: play, s: toggleSearches, e: toggleExercise };
    const action = moves[event.key] || keys[event.key];
    if (action) { event.preventDefault(); action(); }
  });
  $("controls").hidden = false;
  show(addressed());
})();
