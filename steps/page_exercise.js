// Exercise mode: the questions before each augmentation and each take,
// their answers and the score. By the widest rule, before each
// augmentation the learner finds its path, its bottleneck and its amount,
// and in an open search the vertex taken next; capacity scaling and Dinic
// ask the same of each path by their own rules, and Dinic a vertex's level
// as each phase begins; the shortest and the depth-first rules ask each
// search's next vertex, take by take, their searches open; push-relabel
// the vertex it turns to, the arc of each push and each relabel's new
// height. Each answer is checked against the run.
"use strict";
const { engine } = require("./page_shell.js");
const { stepping } = require("./page_stepping.js");
const { $, pairOf, drawResidual, noSearch, classes, arcOf, quieten, commit, render, toggle, store,
        run } = require("./page_view.js");
const { show } = require("./page_navigation.js");

let question = null;
// Whether the rule shown has questions.
const hasExercise = () => run.rule.asks.length > 0;
// The offer to skip the questions on the way of a jump ahead, while open.
let skipping = null;
const answered = new Set();
// The answers given on the network shown, by every rule, kept while the
// page shows other rules and started again by another network or an
// edit: each rule's score apart, and each question's first answer, which
// alone counts, with its place, for the score to hand in.
let exercised = null;
// The score of the rule shown.
let score = null;
stepping.runs.push(() => {
  const { algorithm } = run.data;
  const editing = engine.editing;
  if (!editing.exercised || editing.exercised.key !== run.networkKey)
    editing.exercised = { key: run.networkKey, scores: {}, answers: [], scored: new Set() };
  exercised = editing.exercised;
  score = exercised.scores[algorithm] = exercised.scores[algorithm] ||
    { path: [0, 0], bottleneck: [0, 0], amount: [0, 0], take: [0, 0], level: [0, 0],
      active: [0, 0], push: [0, 0], height: [0, 0] };
  question = null;
  skipping = null;
  $("skip").hidden = true;
  answered.clear();
  answerable(null);
});
const scoreText = () => {
  const part = (name, [right, asked]) => name + " " + right + " of " + asked;
  if (!run.rule.asks.includes("path")) return "The " + run.data.algorithm + " rule: " +
    (!run.rule.augments
        ? part("active vertices", score.active) + ", " + part("arcs pushed on", score.push) +
          ", " + part("new heights", score.height)
        : part("search takes", score.take)) + " right.";
  return part("Paths", score.path) + " right, " + part("bottlenecks", score.bottleneck) +
    ", " + part("amounts", score.amount) +
    (score.take[1] ? ", " + part("search takes", score.take) : "") +
    (score.level[1] ? ", " + part("levels", score.level) : "");
};
const say = (text) => { $("feedback").textContent = text; };
const ask = (text) => {
  $("question").textContent = text;
  $("exercise").hidden = false;
};
// What counts as an answer, kept as given: the vertices of a path
// clicked from the source, up to the first wrong one; an arc clicked (a
// bottleneck, a push's), as its two ends; a vertex clicked (a take's, the
// vertex push-relabel works on); a number typed (an amount, a level, a
// height); or none, where the answer was shown or the question skipped.
const count = (kind, n, k, right, answer) => {
  const key = run.data.algorithm + " " + kind + " " + n + "." + k;
  if (exercised.scored.has(key)) return;
  exercised.scored.add(key);
  score[kind][1] += 1;
  if (right) score[kind][0] += 1;
  exercised.answers.push({ algorithm: run.data.algorithm, kind, frame: n, take: k,
                           ...(answer || { gaveUp: true }), right });
};
const mark = (right, answer) => count(question.kind, question.n, question.k || 0, right, answer);
// In a question, what it asks about is reached by Tab and named: the
// vertices, or the arcs with their residual capacity; nothing else is.
// Those named are kept, to be let go of without a look at the others.
let named = [];
const answerable = (kind, residual) => {
  for (const g of named)
    for (const name of ["tabindex", "role", "aria-label"]) g.removeAttribute(name);
  named = [];
  if (!kind) return;
  const arcs = kind === "bottleneck" || kind === "push";
  for (const g of arcs ? [...run.edges, ...run.reverses] : run.vertices.values()) {
    if (!g) continue;
    g.setAttribute("tabindex", "0");
    g.setAttribute("role", "button");
    g.setAttribute("aria-label", !arcs ? "vertex " + g.id.slice(1)
      : "arc " + pairOf(g).join(" to ") + ", residual capacity " +
        (residual.get(pairOf(g).join(" ")) || 0));
    named.push(g);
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
  for (const v of chosen) classes(run.vertices.get(v)).add("chosen");
  chosen.slice(1).forEach((b, i) => classes(arcOf(chosen[i], b)).add("next"));
  quieten();
  commit();
  // How many augmentations there are is not told before they are reached.
  $("caption").textContent = "Before augmentation " + n + ": the residual network after " +
    (n - 1) + ", with every arc's residual capacity.";
  $("frame").textContent = "Frame " + (n - 1);
  $("take").textContent = "";
  $("pass").replaceChildren();
  $("explanation").hidden = true;
  return residual;
};

const askPath = (n) => {
  const frame = run.data.frames[n - 1];
  question = { kind: "path", n, frame, chosen: [run.data.source],
               draw: () => showBefore(n, question.chosen) };
  question.residual = question.draw();
  const phase = run.model.phaseOf(n);
  ask("Question: click the vertices of the next " + (!phase ? "widest path"
    : run.rule.phases === "levels" ? "path of blocking flow " + phase.number + ", up the level " +
      "graph one level an arc along the current arcs,"
      : "path of phase " + phase.number + ", the fewest arcs of residual capacity " +
        phase.delta + " or more,") +
      " from the source " + run.data.source + " to the sink " + run.data.sink + ". The source is chosen.");
  answerable("path");
  say("");
  $("reveal").hidden = false;
};
const askBottleneck = () => {
  question.kind = "bottleneck";
  ask("Question: click the bottleneck arc of the path " + question.frame.path.join(run.arrow) +
      ": the arc with the least residual capacity.");
  answerable("bottleneck", question.residual);
};
const askAmount = () => {
  question.kind = "amount";
  ask("Question: how much flow does the path carry?");
  answerable(null);
  $("amount-label").textContent = "amount";
  $("amount-form").hidden = false;
  $("amount").value = "";
  $("amount").focus();
};
const askTake = (n, k) => {
  const draw = () => {
    render({ n, k: k - 1 }, true);
    $("take").textContent = "before take " + k + " of the search after frame " + n;
  };
  draw();
  question = { kind: "take", n, k, step: run.widestRule ? run.replay(n, k - 1) : null, draw };
  ask(run.rule.search === "queue" ? "Question: which vertex leaves the queue next? Click it."
    : run.rule.search === "stack"
      ? "Question: which vertex does the search go on to next? Click it."
      : "Question: which vertex does the search take next? Click it.");
  answerable("take");
  say("");
  $("reveal").hidden = false;
};

const answerPath = (v) => {
  const { frame, chosen } = question;
  const judged = run.model.judgeVertexOfPath(frame, chosen, question.residual, v);
  if (judged.right) {
    chosen.push(v);
    showBefore(question.n, chosen);
    if (chosen.length < frame.path.length) {
      say("So far " + chosen.join(run.arrow) + ": which vertex comes next?");
      return true;
    }
    mark(true, { path: chosen.slice() });
    say("Right: the " + (run.widestRule ? "widest " : "") + "path is " + chosen.join(run.arrow) + ".");
    askBottleneck();
    return true;
  }
  mark(false, { path: chosen.concat([v]) });
  say("Not quite: " + judged.reason + " Try again, or show the answer.");
  return false;
};

const answerArc = (g) => {
  const [a, b] = pairOf(g);
  const judged = run.model.judgeBottleneck(question.frame, a, b);
  if (judged.right) {
    mark(true, { arc: [a, b] });
    say("Right: " + a + run.arrow + b + ", with " + judged.room + " left, is the " +
        "narrowest arc of the path.");
    askAmount();
    return true;
  }
  mark(false, { arc: [a, b] });
  say("Not quite: " + judged.reason + " Try again, or show the answer.");
  return false;
};

// Before the first augmentation of each of Dinic's phases: the level of a
// vertex in the phase's level graph, typed.
const askLevel = (n, v) => {
  question = { kind: "level", n, v, draw: () => showBefore(n, [run.data.source]) };
  question.draw();
  ask("Question: a blocking flow begins. What is the level of " + v + " in its level graph, " +
      "the fewest arcs with room from the source? Type it.");
  answerable(null);
  say("");
  $("reveal").hidden = false;
  $("amount-label").textContent = "level";
  $("amount-form").hidden = false;
  $("amount").value = "";
  $("amount").focus();
};
const answerLevel = () => {
  const { n, v } = question;
  const judged = run.model.judgeLevel(n, v, $("amount").value);
  if (!judged.answer) { say(judged.reason); return; }
  mark(judged.right, { typed: $("amount").value.trim() });
  if (judged.right) pathAfterLevel("Right: " + v + " is at level " + $("amount").value.trim() + ".");
  else say("Not quite: " + judged.reason + " Try again, or show the answer.");
};
// The level answered, the phase's first path is asked, as every other.
const pathAfterLevel = (text) => {
  $("amount-form").hidden = true;
  askPath(question.n);
  say(text);
};

// Before push-relabel's step n: the vertex it works on next, where it
// turns to another; then the arc of a push, or the new height of a
// relabel. The step before is shown, with every height and excess.
const askStep = (n, kind) => {
  const draw = () => {
    render({ n: n - 1, k: 0 });
    $("take").textContent = "before step " + n;
  };
  draw();
  question = { kind, n, draw };
  const v = run.data.frames[n - 1].operation[1];
  if (kind === "active") {
    ask("Question: which vertex does push-relabel work on next? Click it.");
    answerable("take");
  } else if (kind === "push") {
    ask("Question: " + v + " pushes next. Along which arc? Click it.");
    answerable("push", run.residualsAfter(n - 1));
  } else {
    ask("Question: " + v + " is relabelled. What is its new " +
        "height? Type it.");
    answerable(null);
    $("amount-label").textContent = "height";
    $("amount-form").hidden = false;
    $("amount").value = "";
    $("amount").focus();
  }
  say("");
  $("reveal").hidden = false;
};
// The part of step n asked after its vertex, if any.
const askOperation = (n, text) => {
  const kind = run.data.frames[n - 1].operation[0];
  if (kind === "r" || run.model.pushAskedBefore(n)) {
    askStep(n, kind === "r" ? "height" : "push");
    say(text);
  } else {
    finishPath(text);
  }
};
const answerActive = (v) => {
  const judged = run.model.judgeActive(question.n, v);
  mark(judged.right, { vertex: v });
  if (judged.right) askOperation(question.n, "Right: push-relabel works on " + v + " next.");
  else say("Not quite: " + judged.reason + " Try again, or show the answer.");
  return judged.right;
};
const answerPush = (g) => {
  const [a, b] = pairOf(g);
  const judged = run.model.judgePush(question.n, a, b);
  mark(judged.right, { arc: [a, b] });
  const v = run.data.frames[question.n - 1].operation[1];
  if (judged.right) finishPath("Right: " + v + " pushes along its current arc, " + v + run.arrow +
                               judged.wanted + ".");
  else say("Not quite: " + judged.reason + " Try again, or show the answer.");
  return judged.right;
};
const answerHeight = () => {
  const judged = run.model.judgeHeight(question.n, $("amount").value);
  if (!judged.answer) { say(judged.reason); return; }
  mark(judged.right, { typed: $("amount").value.trim() });
  if (judged.right) finishPath("Right: " + run.model.operationText(question.n).replace(/^[^:]*: /, ""));
  else say("Not quite: " + judged.reason + " Try again, or show the answer.");
};

const answerAmount = () => {
  if (question && question.kind === "level") { answerLevel(); return; }
  if (question && question.kind === "height") { answerHeight(); return; }
  if (!question || question.kind !== "amount") return;
  const { frame } = question;
  const judged = run.model.judgeAmount(frame, $("amount").value);
  if (!judged.answer) {
    say(judged.reason);
    return;
  }
  mark(judged.right, { typed: $("amount").value.trim() });
  if (judged.right) {
    finishPath("Right: the path carries " + frame.amount + ", its bottleneck's residual " +
               "capacity; the total becomes " + run.totalAfter(question.n) + ".");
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
  const judged = run.widestRule ? run.model.judgeTake(n, k, step, v) : run.model.judgeVisit(n, k, v);
  mark(judged.right, { vertex: v });
  if (judged.right) {
    answered.add(n + "." + k);
    show({ n, k });
    say(run.widestRule ? "Right: " + v + ", with " + run.val(step.vals.get(v) || 0) + ", is the " +
        "widest outside the tree." : "Right: " + run.model.visitCaption(n, k).replace(/^[^:]*: /, ""));
    return true;
  }
  say("Not quite: " + judged.reason + " Try again, or show the answer.");
  return false;
};

const reveal = () => {
  if (!question) return;
  mark(false);
  const { kind, frame, n, k } = question;
  if (kind === "level") {
    pathAfterLevel(question.v + " is at level " + run.model.phaseOf(n).levels[question.v] + ".");
  } else if (kind === "active") {
    askOperation(n, "Push-relabel works on " + run.data.frames[n - 1].operation[1] + " next.");
  } else if (kind === "push" || kind === "height") {
    finishPath(run.model.operationText(n));
  } else if (kind === "take") {
    answered.add(n + "." + k);
    show({ n, k });
    say("The search takes " + (run.widestRule ? run.takesAfter(n)[k - 1][0]
      : run.model.visitsAfter(n)[k - 1].vertex) + ".");
  } else if (kind === "path") {
    question.chosen = frame.path.slice();
    showBefore(n, question.chosen);
    say("The " + (run.widestRule ? "widest " : "") + "path is " + frame.path.join(run.arrow) + ".");
    askBottleneck();
  } else if (kind === "bottleneck") {
    const i = frame.steps.findIndex((s) => s[2] === 1);
    say("The bottleneck is " + frame.path[i] + run.arrow + frame.path[i + 1] + ", with " +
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
    else if (question.kind === "active") right = answerActive(v);
  } else if (question.kind === "bottleneck") {
    right = answerArc(g);
  } else if (question.kind === "push") {
    right = answerPush(g);
  }
  if (!right) {
    toggle(g, "wrong", true);
    commit();
  }
};

// The questions asked before the page shows `next`: none outside an
// exercise, or once answered.
const questionsAt = (next) => {
  if (!store.state.exercise || answered.has(next.k > 0 ? next.n + "." + next.k : next.n + ""))
    return [];
  return run.model.questionsBefore(next);
};

// A question holds the page where it is: the steps that would show its
// answer, or leave it, wait until it is answered or its answer shown; so
// does the offer to skip questions.
stepping.holds.push(() => {
  if (question) {
    say("The page waits for the answer: answer the question, or show the answer, first.");
    return true;
  }
  if (skipping) {
    say("Skip the questions, or stay, first.");
    return true;
  }
  return false;
});
// Stepping forward to an augmentation, or to a take, asks about it first.
stepping.asks.push((next) => {
  const [first] = questionsAt(next);
  if (!first) return false;
  if (first === "take") askTake(next.n, next.k);
  else if (first === "level") askLevel(next.n, run.model.levelAskedBefore(next.n));
  else if (first === "path") askPath(next.n);
  else askStep(next.n, first);
  return true;
});
// A jump ahead past questions asks first whether to skip them, and those
// skipped count as given up.
const giveUp = ({ n, k }, kinds) => {
  for (const kind of kinds) count(kind, n, k, false);
  answered.add(k > 0 ? n + "." + k : n + "");
};
stepping.skips.push((passed, target) => {
  const asked = passed.map((p) => [p, questionsAt(p)]).filter(([, kinds]) => kinds.length);
  if (!asked.length) return false;
  skipping = { asked, target };
  // How many they are would tell how many steps there are.
  $("skip-text").textContent = "Skip ahead? The questions on the way count as given up. ";
  $("skip").hidden = false;
  $("exercise").hidden = false;
  $("skip-yes").focus();
  return true;
});
const closeSkip = () => {
  skipping = null;
  $("skip").hidden = true;
};
$("skip-yes").addEventListener("click", () => {
  if (!skipping) return;
  const { asked, target } = skipping;
  closeSkip();
  for (const [p, kinds] of asked) giveUp(p, kinds);
  show(target);
  say("Skipped: given up.");
});
$("skip-no").addEventListener("click", () => { closeSkip(); say(""); });
stepping.shown.push(({ n }) => {
  closeQuestion();
  $("score").hidden = !store.state.exercise || n !== run.lastFrame;
});
stepping.address.push(() => (store.state.exercise ? "&mode=exercise" : ""));
// A question, drawn again (after the handout), is drawn as it was asked,
// by the drawing it was asked with.
stepping.redraws.push(() => {
  if (!question) return false;
  question.draw();
  return true;
});
// While a question is open, a click answers it, and the numbers under the
// pointer, which could give the answer, stay hidden.
stepping.picks.push((g) => {
  if (!question) return false;
  choose(g);
  return true;
});
stepping.quiet.push(() => question !== null);
stepping.untold.push(() => store.state.exercise);
// Exercise mode starts at the network, before the first question.
stepping.addressed.push((fields) => {
  setExercise(fields.get("mode") === "exercise");
  return store.state.exercise ? { n: 0, k: 0 } : null;
});

store.bind((before, after) => {
  if (before.exercise !== after.exercise)
    $("exercise-mode").setAttribute("aria-pressed", String(after.exercise));
});
const setExercise = (on) => {
  store.dispatch({ type: "mode", exercise: Boolean(on && hasExercise()) });
  // The shortest and depth-first rules' questions are their searches' takes.
  if (store.state.exercise && run.model.visitRule) store.dispatch({ type: "searches", open: true });
  $("exercise").hidden = !store.state.exercise;
  $("print-key").hidden = !store.state.exercise;
  say(store.state.exercise ? "Exercise mode: step forward, and the page asks before it shows." : "");
};


// The exercise's part of the score to hand in: each question's first
// answer on the network shown, by every rule, and each rule's score.
const exerciseAnswers = () => ({ answers: exercised.answers, scores: exercised.scores });

module.exports = { answerAmount, exerciseAnswers, hasExercise, reveal, say, setExercise,
                   showBefore };
