// Networks made for practice: a kind, a size, a difficulty and a seed make
// the network that `maxflow --generate=KIND,VERTICES,SEED,DIFFICULTY`
// writes, on any machine, which the page opens in exercise mode. A teacher
// hands out seeds, and makes any student's network again to grade it.
"use strict";
const { proofModel } = require("./page_proof.js");
const { engine, setAddress } = require("./page_shell.js");
const { held, stepping } = require("./page_stepping.js");
const { $, render, restyle, toggle, commit, store, classes, arcOf, label, run
        } = require("./page_view.js");
const { show } = require("./page_navigation.js");
const { whole } = require("./page_zoom.js");
const { editable, editing, openNetwork, keep, networkShown, networkText, download, baseName
        } = require("./page_editor.js");
const { paragraph, picture, handoutExtras, handoutQuestions } = require("./page_handout.js");
const { exerciseAnswers, hasExercise } = require("./page_exercise.js");

const practiceForm = $("practice-form");
$("practice").hidden = !editable;
const practiceSays = (text) => { $("practice-message").textContent = text; };
const newSeed = () => String(crypto.getRandomValues(new Uint32Array(1))[0]);
$("practice").addEventListener("click", () => {
  const opening = practiceForm.hidden;
  practiceForm.hidden = !opening;
  $("practice").setAttribute("aria-expanded", String(opening));
  if (!opening) return;
  if (!$("practice-seed").value) $("practice-seed").value = newSeed();
  $("practice-kind").focus();
});
// The recipe of the form, or why there is none.
const practiceRecipe = () => {
  const vertices = Number($("practice-vertices").value);
  if (!Number.isInteger(vertices) || vertices < 4 || vertices > 30)
    return { problem: "The page makes practice networks of 4 to 30 vertices; the command " +
             "line's --generate makes them up to 500." };
  const seed = $("practice-seed").value.trim();
  if (!/^\d{1,20}$/.test(seed)) return { problem: "The seed is a whole number, such as 12345." };
  return { recipe: [$("practice-kind").value, vertices, seed,
                    $("practice-difficulty").value].join(",") };
};
practiceForm.addEventListener("submit", (event) => {
  event.preventDefault();
  const { recipe, problem } = practiceRecipe();
  if (problem) { practiceSays(problem); return; }
  let text;
  try {
    text = engine.generate(recipe);
  } catch (error) {
    practiceSays(error.message.replace(/^maxflow: /, "") + ".");
    return;
  }
  // Opened at its start, in exercise mode.
  const kept = location.hash.slice(1).split("&")
    .filter((f) => f && !f.startsWith("mode=") && !f.startsWith("step="));
  setAddress("#" + kept.concat(["mode=exercise"]).join("&"));
  editing.practice = { recipe };
  openNetwork(text, { name: "practice-" + recipe.replace(/,/g, "-") + ".txt" });
  editing.unsaved = true;
  keep();
});

// The questions of practice on the flow shown: prove it (the source side
// of a cut that proves it maximum), find the fault (of a flow made wrong
// from the run), fill in the residual network (after an augmentation).
// Their answers and tally are kept from one network shown to the next, for
// the score to hand in. Push-relabel's steps hold no flow until the end,
// and have none of them.
//
// A question is the same each time it is asked: a proof or a residual
// network by its rule and frame, a fault by its rule and its place among
// the rule's faults, made from a seed of that place. Its first answer is
// kept and counts; the later ones are judged, not kept. So --check-score
// makes every question again from the network, and a score holds at most
// as many answers as its network's questions.
let proof = null;
// They belong to the network as a whole, its ends too: another network, or
// an edit, starts them again.
let practised = null;
let practising = null;
const practiceBar = $("practice-bar"), panel = $("practice-panel");
stepping.runs.push(() => {
  proof = proofModel(run.data);
  if (!editing.practised || editing.practised.key !== run.networkKey)
    editing.practised = { key: run.networkKey, questions: new Map(), faults: {}, answers: [],
                          tally: { cut: [0, 0], fault: [0, 0], residual: [0, 0] } };
  practised = editing.practised;
  // A practice network just made is the network shown; an edit makes
  // another.
  if (editing.practice && !editing.practice.key) editing.practice.key = run.networkKey;
  // A page of a practice network's file names its recipe, which the
  // program made sure of.
  if (run.data.recipe && (!editing.practice || editing.practice.key !== run.networkKey))
    editing.practice = { recipe: run.data.recipe, key: run.networkKey };
  closePractice();
  // Push-relabel's steps hold no flow to practise on; its exercise's
  // score is saved all the same.
  const practisable = run.count > 0 && !run.data.frames[0].operation;
  for (const id of ["practice-label", "prove", "find-fault", "fill-residual", "practice-score"])
    $(id).hidden = !practisable;
  practiceBar.hidden = !practisable && !(editable && hasExercise() && run.count > 0);
  showPracticeScore();
});
const practiceScoreText = () => {
  const part = (name, [right, asked]) => name + " " + right + " of " + asked;
  const { cut, fault, residual } = practised.tally;
  return part("Proofs", cut) + ", " + part("faults", fault) + ", " +
    part("residual networks", residual) + " right.";
};
const showPracticeScore = () => { $("practice-score").textContent = practiceScoreText(); };
const practiceFeedback = (text) => { $("practice-feedback").textContent = text; };
// The question of a kind at a place (a frame, or a fault's number), by the
// rule shown: its number once answered, else the number it will have.
const questionKey = (kind, place) => [run.data.algorithm, kind, place].join(" ");
const placeOf = (asked) => (asked.kind === "fault" ? asked.fault : asked.n);
const questionNumber = (kind, place) =>
  practised.questions.get(questionKey(kind, place)) || practised.questions.size + 1;
// A question's first answer counts, right or wrong, and is kept.
const practiceAnswered = (kind, answer, right) => {
  const place = placeOf(practising);
  const key = questionKey(kind, place);
  if (!practised.questions.has(key)) {
    practised.questions.set(key, practising.question);
    if (kind === "fault")
      practised.faults[run.data.algorithm] = (practised.faults[run.data.algorithm] || 0) + 1;
    practised.tally[kind][1] += 1;
    if (right) practised.tally[kind][0] += 1;
    practised.answers.push({ question: practising.question, kind, algorithm: run.data.algorithm,
                             ...(kind === "fault" ? { fault: place } : { frame: place }), ...answer,
                             right });
  }
  showPracticeScore();
};

// The flow after frame n drawn without its path or cut: the frame at the
// cut shows the flow of the last augmentation, which the cut would give
// away.
const drawFlow = (n, flow) => {
  render({ n: Math.min(n, run.count), k: 0 });
  run.edges.forEach((g, i) => {
    const c = run.data.edges[i][2];
    restyle(g, "edge");
    toggle(g, "saturated", flow[i] === c);
    toggle(g, "unused", flow[i] === 0);
    label(g, flow[i] + "/" + c);
  });
  for (const [, g] of run.vertices) {
    for (const name of ["on-path", "source-side"]) toggle(g, name, false);
    label(g, "", 1);
    label(g, "", 2);
  }
};
const openPractice = (question) => {
  practising.question = questionNumber(practising.kind, placeOf(practising));
  $("exercise").hidden = true;
  panel.hidden = false;
  $("practice-question").textContent = question;
  practiceFeedback("");
  $("check-cut").hidden = practising.kind !== "cut";
  $("residual-form").hidden = practising.kind !== "residual";
  $("explanation").hidden = true;
  $("pass").replaceChildren();
};
const closePractice = () => {
  practising = null;
  panel.hidden = true;
};

// Prove it: the flow of the frame shown, and the vertices clicked as the
// source side of a cut, the source first.
const drawCut = () => {
  const { n, side } = practising;
  drawFlow(n, run.flowsAfter(n));
  for (const [v, g] of run.vertices) toggle(g, "source-side", side.has(v));
  commit();
};
const startProof = () => {
  const n = store.state.at.n;
  practising = { kind: "cut", n, side: new Set([run.data.source]), draw: drawCut };
  drawCut();
  openPractice("Prove it: the flow after " + Math.min(n, run.count) + " augmentation" +
               (Math.min(n, run.count) === 1 ? "" : "s") + " has the value " + run.totalAfter(n) +
               ". Click vertices to put them on the source side of a cut (the source is on " +
               "it), then check the cut: does it prove the flow maximum?");
  $("caption").textContent = "Prove it: the source side is filled.";
};
const checkCut = () => {
  const { n, side } = practising;
  const judged = proof.judgeCut(run.flowsAfter(n), side);
  drawCut();
  if (judged.cut) {
    run.data.edges.forEach(([t, h], i) => toggle(run.edges[i], "cut", side.has(t) && !side.has(h)));
    if (judged.edge !== undefined) toggle(run.edges[judged.edge], "wrong", true);
    commit();
  }
  // Right is a cut whose verdict the learner can read: one that proves a
  // maximum flow so.
  practiceAnswered("cut", { side: [...side].sort((a, b) => a - b) }, judged.cut && judged.proves);
  practiceFeedback(judged.reason);
};

// Find the fault: a flow made wrong from the run's maximum flow, of a
// kind that changes from one fault to the next. The rule's next fault is
// the one after those answered, as many as the run has frames.
const startFault = () => {
  const place = (practised.faults[run.data.algorithm] || 0) + 1;
  if (place > run.lastFrame + 1) {
    practiceFeedback("This run has no more faults to find: prove a cut, or fill in a residual " +
                     "network.");
    return;
  }
  const flow = proof.faultOfPlace(run.flowsAfter(run.lastFrame), place);
  if (!flow) {
    practiceFeedback("This network's flow is too small to make a fault of.");
    return;
  }
  const draw = () => { drawFlow(run.lastFrame, flow); commit(); };
  practising = { kind: "fault", fault: place, flow, path: [], draw };
  practising.draw();
  openPractice("Find the fault: something is wrong with this flow. Click an arc that carries " +
               "more than its capacity, or a vertex that does not send what it receives; or, " +
               "if it is a flow but not a maximum one, click an augmenting path, from the " +
               "source " + run.data.source + ".");
  $("caption").textContent = "Find the fault: each edge is labelled flow/capacity.";
};
const answerFault = (g) => {
  const { flow, path } = practising;
  const vertex = g.classList.contains("vertex") ? Number(g.id.slice(1)) : null;
  if (vertex !== null && (path.length || vertex === run.data.source)) {
    path.push(vertex);
    classes(g).add("chosen");
    commit();
    const { over, unbalanced } = proof.faultsOf(flow);
    if (over.length || unbalanced.length) {
      practiceAnswered("fault", { path: path.slice() }, false);
      practiceFeedback("Not quite: this is not a flow yet, so no path can mend it. Look for " +
                       "its fault.");
      practising.path = [];
      return;
    }
    const judged = proof.judgePath(flow, path);
    if (judged.partial) { practiceFeedback("So far " + path.join(run.arrow) + "."); return; }
    practiceAnswered("fault", { path: path.slice() }, judged.right);
    practiceFeedback(judged.right ? "Right: the flow is not maximum. " + judged.reason
      : "Not quite: " + judged.reason + " Start again from the source.");
    if (!judged.right) practising.path = [];
    return;
  }
  const answer = vertex !== null ? { vertex } : { edge: Number(g.id.slice(1)) };
  const judged = proof.judgeFault(flow, answer);
  practiceAnswered("fault", answer, judged.right);
  toggle(g, judged.right ? "chosen" : "wrong", true);
  commit();
  practiceFeedback(judged.right ? judged.reason : "Not quite: " + judged.reason);
};

// Fill in the residual network: after augmentation n, the residual
// capacity of each arc of its path and of each reverse arc, typed.
const startResidual = () => {
  const n = Math.min(Math.max(store.state.at.n, 1), run.count);
  const frame = run.data.frames[n - 1];
  const questions = proof.residualQuestions(run.flowsAfter(n), frame.path);
  const draw = () => {
    drawFlow(n, run.flowsAfter(n));
    frame.path.slice(1).forEach((b, i) => classes(arcOf(frame.path[i], b)).add("path"));
    commit();
  };
  practising = { kind: "residual", n, questions, draw };
  draw();
  const fields = questions.map((q, i) => {
    const field = document.createElement("label");
    field.textContent = (q.reverse ? "back " : "") + q.from + run.arrow + q.to + " ";
    const input = document.createElement("input");
    Object.assign(input, { type: "text", inputMode: "numeric", autocomplete: "off", size: 4 });
    input.id = "residual-" + i;
    field.append(input);
    return field;
  });
  $("residual-fields").replaceChildren(...fields.flatMap((f) => [f, " "]));
  openPractice("Fill in the residual network: augmentation " + n + " sent " + frame.amount +
               " along " + frame.path.join(run.arrow) + ". Type the residual capacity after it of " +
               "each arc of the path, and of each reverse arc.");
  $("caption").textContent = "Augmentation " + n + ": each edge is labelled flow/capacity.";
  $("residual-0").focus();
};
const checkResidual = () => {
  const { n, questions } = practising;
  const typed = questions.map((q, i) => $("residual-" + i).value.trim());
  if (typed.some((text) => !/^\d+$/.test(text))) {
    practiceFeedback("Type a whole number for each arc, 0 where it has no room.");
    return;
  }
  const judged = proof.judgeResidual(questions, typed);
  judged.forEach((j, i) => $("residual-" + i).setAttribute("aria-invalid", String(!j.right)));
  const wrong = judged.filter((j) => !j.right);
  practiceAnswered("residual", { typed }, wrong.length === 0);
  const sentence = (text) => text[0].toUpperCase() + text.slice(1);
  practiceFeedback(wrong.length ? "Not quite. " + wrong.map((j) => sentence(j.reason)).join(" ")
    : "Right: every residual capacity.");
};

$("prove").addEventListener("click", () => { if (!held()) startProof(); });
$("find-fault").addEventListener("click", () => { if (!held()) startFault(); });
$("fill-residual").addEventListener("click", () => { if (!held()) startResidual(); });
$("check-cut").addEventListener("click", checkCut);
$("residual-form").addEventListener("submit", (event) => {
  event.preventDefault();
  checkResidual();
});
$("practice-close").addEventListener("click", () => { closePractice(); show(store.state.at); });
stepping.holds.push(() => {
  if (!practising) return false;
  practiceFeedback("Close the question first.");
  return true;
});
stepping.picks.push((g) => {
  if (!practising) return false;
  if (practising.kind === "cut" && g.classList.contains("vertex")) {
    const v = Number(g.id.slice(1));
    if (practising.side.has(v)) practising.side.delete(v); else practising.side.add(v);
    drawCut();
    practiceFeedback("");
  } else if (practising.kind === "fault") {
    answerFault(g);
  }
  return true;
});
stepping.redraws.push(() => {
  if (!practising) return false;
  practising.draw();
  return true;
});
// The numbers under the pointer (a residual, the run's own flow) would
// answer the question open.
stepping.quiet.push(() => practising !== null);

// The score to hand in: the network as a whole (and the recipe of a
// practice network, as long as no edit made it another), every question's
// first answer with the rule it was given by, and the tally, of practice
// and of the exercise, as JSON, with the SHA-256 of its bytes, which
// --check-score checks: a receipt of what was answered, which anyone can
// remake, not a secret.
const scoreReceipt = () => {
  const network = networkShown();
  const practice = editing.practice;
  const receipt = {
    saved: "maxflow step-by-step page", version: 2,
    network: { name: network.name || "network", format: "dimacs",
               text: networkText(network, "dimacs") },
    recipe: practice && practice.key === run.networkKey ? practice.recipe : null,
    answers: practised.answers, tally: practised.tally, summary: practiceScoreText(),
    exercise: exerciseAnswers(),
  };
  const body = JSON.stringify(receipt);
  return '{"receipt":' + body + ',"sha256":"' + engine.digest(body) + '"}\n';
};
$("save-score").hidden = !editable;
$("save-score").addEventListener("click", () => {
  download(scoreReceipt(), baseName() + "-score.json", "application/json");
});

// A practice network's handout in exercise mode ends with its practice
// questions, a sheet each: prove the maximum flow, the residual network
// after the first augmentation, and a fault of each kind; the key gives
// their answers. Each comes once the exercise has shown what it gives: the
// maximum flow at the end, the first augmentation once it is answered.
const practiceSheet = (handout, text, label) => {
  const page = document.createElement("div");
  page.className = "sheet";
  page.append(paragraph(text), picture(whole, label));
  handout.append(page);
};
// A practice question open prints alone, as it is drawn.
handoutQuestions.push((handout, label) => {
  if (!practising) return false;
  practiceSheet(handout, $("practice-question").textContent, label);
  return true;
});
handoutExtras.push((handout, label, key) => {
  if (!store.state.exercise || !run.count || !editing.practice ||
      editing.practice.key !== run.networkKey) return;
  const reached = key ? run.lastFrame : store.state.at.n;
  if (reached === run.lastFrame) proofSheet(handout, label, key);
  if (reached >= 1) residualSheet(handout, label, key);
  if (reached === run.lastFrame) faultSheets(handout, label, key);
});
const proofSheet = (handout, label, key) => {
  drawFlow(run.lastFrame, run.flowsAfter(run.lastFrame));
  if (key) {
    const side = new Set(run.data.sourceSide);
    for (const [v, g] of run.vertices) toggle(g, "source-side", side.has(v));
    run.data.edges.forEach(([t, h], i) => toggle(run.edges[i], "cut", side.has(t) && !side.has(h)));
  }
  commit();
  practiceSheet(handout, key ? "Practice 1, the answer: the source side " +
    run.data.sourceSide.join(" ") + " is a cut of capacity " + run.data.cut + ", the flow's value: " +
    "no flow can be larger." : "Practice 1, prove it: this flow of value " + run.data.total +
    " is maximum. Mark the source side of a cut that proves it, and give the cut's capacity.",
    label);
};
const residualSheet = (handout, label, key) => {
  const frame = run.data.frames[0];
  const questions = proof.residualQuestions(run.flowsAfter(1), frame.path);
  drawFlow(1, run.flowsAfter(1));
  frame.path.slice(1).forEach((b, i) => classes(arcOf(frame.path[i], b)).add("path"));
  commit();
  const arcs = questions.map((q) => (q.reverse ? "back " : "") + q.from + run.arrow + q.to +
                                    (key ? ": " + q.room : ": ____"));
  practiceSheet(handout, "Practice 2" + (key ? ", the answers" : "") + ": after augmentation " +
    "1, " + frame.amount + " along " + frame.path.join(run.arrow) + ", the residual capacity of " +
    "each arc of the path and of its reverse. " + arcs.join("; ") + ".", label);
};
const faultSheets = (handout, label, key) => {
  const maximum = run.flowsAfter(run.lastFrame);
  proof.faultKinds.forEach((kind, i) => {
    const flow = proof.faultyFlow(maximum, kind, run.data.edges.length + i);
    if (!flow) return;
    drawFlow(run.lastFrame, flow);
    commit();
    const { over, unbalanced } = proof.faultsOf(flow);
    const path = run.data.frames.map((f) => f.path).find((p) => proof.judgePath(flow, p).right);
    const answer = over.length ? proof.judgeFault(flow, { edge: over[0] }).reason
      : unbalanced.length ? proof.judgeFault(flow, { vertex: unbalanced[0] }).reason
        : path ? "It is a flow, not a maximum one: " + proof.judgePath(flow, path).reason
          : "It is a flow, not a maximum one.";
    practiceSheet(handout, "Practice " + (3 + i) + ", find the fault" +
      (key ? ": " + answer.replace(/^Right: /, "") : ": what is wrong with this flow? Name an " +
       "arc over its capacity, or a vertex that does not send what it receives; or, if it is " +
       "a flow but not a maximum one, an augmenting path."), label);
  });
};
