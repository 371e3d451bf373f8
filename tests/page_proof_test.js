// The questions of practice against the program: a cut's capacity against
// the tests' own sum, on 200 generated networks; each fault the model makes
// judged as `maxflow --check` judges it; the residual capacities after each
// augmentation against the page's own.
//     MAXFLOW=build/maxflow EXAMPLES=examples node --test tests/page_proof_test.js
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync, spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { proofModel } = require("../steps/page_proof.js");
const { pageModel } = require("../steps/page_model.js");
const { pageData } = require("./page_data.js");

const program = process.env.MAXFLOW;
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "maxflow-proof-"));
process.on("exit", () => fs.rmSync(folder, { recursive: true }));

// 200 practice networks of every kind and size, each as the data of a page
// holds it, with its maximum flow and minimum cut from --json.
const kinds = ["layered", "grid", "sparse", "bipartite", "slow"];
const networks = Array.from({ length: 200 }, (_, i) => {
  const recipe = `${kinds[i % 5]},${4 + (i * 7) % 27},${1000 + i},${1 + (i % 3)}`;
  const file = path.join(folder, `practice-${i}.max`);
  fs.writeFileSync(file, execFileSync(program, ["--generate=" + recipe, "--format=dimacs"]));
  const report = JSON.parse(execFileSync(program, ["-n", "--format=dimacs", "--json", "--cut",
                                                   "--flows", file], { encoding: "utf8" }));
  const edges = report.flows.map(([t, h, c]) => [t, h, c]);
  return { recipe, file, network: { vertices: report.vertices, source: report.source,
                                    sink: report.sink, edges },
           flow: report.flows.map(([, , , f]) => f), value: report.maximum_flow,
           side: new Set(report.cut.source_side) };
});

// A small generator of the tests' own, apart from the model's.
const numbers = (seed) => () => {
  seed = (seed * 48271) % 2147483647;
  return seed;
};

test("a random cut of each of 200 networks: its capacity, and whether it proves the flow " +
     "maximum", () => {
  let proved = 0, notProved = 0;
  networks.forEach(({ recipe, network, flow, value, side: minimum }, i) => {
    const model = proofModel(network);
    const next = numbers(i + 1);
    const side = new Set([network.source]);
    for (let v = 1; v <= network.vertices; v++)
      if (v !== network.source && v !== network.sink && next() % 2) side.add(v);
    let capacity = 0;
    for (const [t, h, c] of network.edges) if (side.has(t) && !side.has(h)) capacity += c;
    const judged = model.judgeCut(flow, side);
    assert.equal(judged.cut, true, recipe);
    assert.equal(judged.capacity, capacity, recipe);
    assert.equal(judged.value, value, recipe);
    assert.equal(judged.proves, capacity === value, recipe);
    if (judged.proves) proved += 1;
    else {
      notProved += 1;
      // The edge it names has a residual arc out of the side with room,
      // and the reason names it.
      const [t, h] = network.edges[judged.edge];
      const [a, b] = side.has(t) ? [t, h] : [h, t];
      assert.ok(side.has(a) && !side.has(b) && model.roomOf(flow, a, b) > 0,
                `${recipe}: ${judged.reason}`);
      assert.ok(judged.reason.startsWith("The cut's capacity is " + capacity + ", and the flow's " +
                                         `value ${value}: the cut does not prove it maximum. ` +
                                         `${t} \u2192 ${h} `), judged.reason);
    }
    // The program's minimum cut proves its flow.
    assert.equal(model.judgeCut(flow, minimum).proves, true, recipe);
    // What is not a cut.
    assert.equal(model.judgeCut(flow, new Set([...side, network.sink])).cut, false);
    side.delete(network.source);
    assert.match(model.judgeCut(flow, side).reason, /^The source \d+ must be on the source side\./);
  });
  assert.ok(proved > 5 && notProved > 100, `${proved} proved, ${notProved} not`);
});

// The flow as --check reads it: DIMACS f lines, in the order of the edges.
const checked = (file, network, flow) => {
  const flows = path.join(folder, "flow.sol");
  fs.writeFileSync(flows, network.edges.map(([t, h], i) => `f ${t} ${h} ${flow[i]}\n`).join(""));
  const run = spawnSync(program, ["--format=dimacs", "--check=" + flows, "--json", file],
                        { encoding: "utf8" });
  return JSON.parse(run.stdout);
};

test("each fault made of 200 maximum flows, judged as --check judges it", () => {
  const seen = { over: 0, unbalanced: 0, short: 0 };
  networks.forEach(({ recipe, file, network, flow }, i) => {
    const model = proofModel(network);
    for (const kind of ["over", "unbalanced", "short"]) {
      const faulty = model.faultyFlow(flow, kind, i);
      if (!faulty) continue;
      seen[kind] += 1;
      const where = `${recipe}, ${kind}`;
      const verdict = checked(file, network, faulty);
      const { over, unbalanced } = model.faultsOf(faulty);
      if (kind === "over") {
        const [, f, t, h] = /the flow (\d+) on the arc (\d+) -> (\d+) is more than its capacity/
          .exec(verdict.fault).map(Number);
        const edge = network.edges.findIndex(([a, b]) => a === t && b === h);
        assert.ok(over.includes(edge) && faulty[edge] === f, where);
        assert.deepEqual(unbalanced, [], where + ": the vertices still balance");
        assert.equal(model.judgeFault(faulty, { edge }).right, true, where);
        const fine = network.edges.findIndex((e, j) => !over.includes(j));
        if (fine >= 0) assert.match(model.judgeFault(faulty, { edge: fine }).reason, /, which it can\.$/);
      } else if (kind === "unbalanced") {
        const v = Number(/^vertex (\d+) receives \d+ and sends \d+/.exec(verdict.fault)[1]);
        const all = /; (\d+) vertices in all/.exec(verdict.fault);
        const count = all ? Number(all[1]) : 1;
        assert.deepEqual(over, [], where);
        assert.ok(unbalanced.includes(v) && unbalanced.length === count, `${where}: ${verdict.fault}`);
        assert.equal(model.judgeFault(faulty, { vertex: v }).right, true, where);
        assert.match(model.judgeFault(faulty, { vertex: network.source }).reason, /^the source sends/);
      } else {
        assert.equal(verdict.verdict, "not maximum", where);
        assert.deepEqual([over, unbalanced], [[], []], where);
        const judged = model.judgePath(faulty, verdict.path);
        assert.equal(judged.right, true, `${where}: ${verdict.path}`);
        assert.equal(judged.amount, verdict.amount, where);
        assert.equal(model.judgePath(flow, verdict.path).right, false, where + ": not on the maximum");
      }
    }
  });
  assert.ok(seen.over > 100 && seen.unbalanced > 100 && seen.short > 100, JSON.stringify(seen));
});

test("a path that is not augmenting, and why", () => {
  const network = { vertices: 4, source: 1, sink: 4,
                    edges: [[1, 2, 3], [1, 3, 2], [2, 4, 2], [3, 4, 3], [2, 3, 1]] };
  const model = proofModel(network);
  const flow = [2, 2, 2, 2, 0];
  const cases = [
    [[2, 4], /^A path starts at the source 1\./],
    [[1, 2, 4], /^no arc with residual capacity runs from 2 to 4\./],
    [[1, 2, 1], /^1 is on the path twice\./],
    [[1, 2, 3], /^the path has not reached the sink 4\./],
  ];
  for (const [walk, reason] of cases) assert.match(model.judgePath(flow, walk).reason, reason);
  assert.deepEqual(model.judgePath(flow, [1, 2, 3, 4]).right, true);
  assert.equal(model.judgePath(flow, [1, 2, 3, 4]).amount, 1);
  // Back along an edge that carries flow: 3 -> 2 has the 1 on 2 -> 3.
  assert.equal(model.roomOf([2, 2, 1, 3, 1], 3, 2), 1);
});

test("the residual capacities along each augmentation's path, and a wrong one named", () => {
  let asked = 0;
  for (const file of ["twelve-vertices.txt", "sample-network.txt", "tiny-network.txt"]) {
    const data = pageData(path.join(process.env.EXAMPLES, file));
    const model = proofModel(data), run = pageModel(data);
    for (let n = 1; n <= run.count; n++) {
      const questions = model.residualQuestions(run.flowsAfter(n), data.frames[n - 1].path);
      const residual = run.residualsAfter(n);
      for (const q of questions) {
        asked += 1;
        assert.equal(q.room, residual.get(q.from + " " + q.to), `${file}, ${n}: ${q.from} ${q.to}`);
      }
      const typed = questions.map((q) => String(q.room));
      assert.ok(model.judgeResidual(questions, typed).every((j) => j.right));
      const wrong = questions.map((q) => String(q.room + 1));
      model.judgeResidual(questions, wrong).forEach((j, i) => {
        const q = questions[i];
        assert.equal(j.right, false);
        assert.ok(j.reason.startsWith((q.reverse ? "the reverse arc " : "the arc ") +
                                      `${q.from} \u2192 ${q.to} should be ${q.room}: `), j.reason);
      });
    }
  }
  assert.ok(asked > 50, `${asked} asked`);
  // The reason of a reverse arc where no edge runs back.
  const network = { vertices: 3, source: 1, sink: 3, edges: [[1, 2, 5], [2, 3, 3]] };
  const [, back] = proofModel(network).residualQuestions([3, 3], [1, 2, 3]);
  assert.equal(proofModel(network).judgeResidual([back], ["0"])[0].reason,
               "the reverse arc 2 \u2192 1 should be 3: the 3 units now on 1 \u2192 2 can be sent back.");
});

// A score as the page saves it, its digest as the page's engine makes it.
const scoreFile = (name, receipt) => {
  const body = JSON.stringify(receipt);
  const digest = require("node:crypto").createHash("sha256").update(body).digest("hex");
  const file = path.join(folder, name);
  fs.writeFileSync(file, '{"receipt":' + body + ',"sha256":"' + digest + '"}\n');
  return file;
};

// The page's questions answered as a student would, right and wrong, by
// three rules on one network, and judged by the page's model: --check-score
// makes each question again (the faults from their seeds) and finds the
// same score.
test("a score answered to the page's own questions is made again by --check-score", () => {
  const cases = [
    { file: path.join(process.env.EXAMPLES, "twelve-vertices.txt"), format: "maxflow" },
    { file: path.join(process.env.EXAMPLES, "sample-network.txt"), format: "maxflow" },
    ...networks.filter((_, i) => i % 20 === 3).map(({ file }) => ({ file, format: "dimacs" })),
  ];
  let faults = 0;
  for (const { file, format } of cases) {
    const answers = [];
    const tally = { cut: [0, 0], fault: [0, 0], residual: [0, 0] };
    const answer = (data, kind, place, fields, right) => {
      tally[kind][1] += 1;
      if (right) tally[kind][0] += 1;
      answers.push({ question: answers.length + 1, kind, algorithm: data.algorithm,
                     ...(kind === "fault" ? { fault: place } : { frame: place }), ...fields,
                     right });
    };
    for (const rule of ["widest", "shortest", "dinic"]) {
      const data = pageData(file, ["-a", rule, ...(format === "dimacs" ? ["-F", "dimacs"] : [])]);
      const model = proofModel(data), run = pageModel(data);
      const count = data.frames.length, lastFrame = count + 1;
      if (!count) continue;
      const cut = (n, side) => {
        const judged = model.judgeCut(run.flowsAfter(n), new Set(side));
        answer(data, "cut", n, { side }, judged.cut && judged.proves);
      };
      cut(lastFrame, data.sourceSide);
      cut(0, [data.source]);
      for (let place = 1; place <= 3; place++) {
        const flow = model.faultOfPlace(run.flowsAfter(lastFrame), place);
        if (!flow) break;
        faults += 1;
        const { over, unbalanced } = model.faultsOf(flow);
        const path = data.frames.map((f) => f.path).find((p) => model.judgePath(flow, p).right);
        // The second fault is answered wrong: an edge that fits, or the source.
        const fine = data.edges.findIndex((e, i) => !over.includes(i));
        const given = place === 2 ? (fine >= 0 ? { edge: fine } : { vertex: data.source })
          : over.length ? { edge: over[0] } : unbalanced.length ? { vertex: unbalanced[0] }
            : path ? { path } : { vertex: data.source };
        const right = given.path ? model.judgePath(flow, given.path).right
          : model.judgeFault(flow, given).right;
        answer(data, "fault", place, given, right);
      }
      for (const n of new Set([1, count])) {
        const questions = model.residualQuestions(run.flowsAfter(n), data.frames[n - 1].path);
        const typed = questions.map((q, i) => String(q.room + (n > 1 && i === 0 ? 1 : 0)));
        answer(data, "residual", n, { typed },
               model.judgeResidual(questions, typed).every((j) => j.right));
      }
    }
    const part = (name, [right, asked]) => name + " " + right + " of " + asked;
    const summary = part("Proofs", tally.cut) + ", " + part("faults", tally.fault) + ", " +
      part("residual networks", tally.residual) + " right.";
    const score = scoreFile("score.json", {
      saved: "maxflow step-by-step page", version: 2,
      network: { name: "network", format, text: fs.readFileSync(file, "utf8") },
      recipe: null, answers, tally, summary });
    const checked = spawnSync(program, ["--check-score=" + score], { encoding: "utf8" });
    assert.equal(checked.stderr, "", file);
    assert.ok(checked.stdout.endsWith("Recomputed: " + summary + "\nThe file says the same.\n"),
              `${file}: ${checked.stdout}`);
    assert.equal(checked.status, 0, file);
  }
  assert.ok(faults > 20, `${faults} faults`);
});

// Every question of every rule's exercise, as the page's model asks it,
// answered as a student would (right, wrong, or given up, in turn) and
// judged by the model: --check-score makes each question again from the
// run, judges each answer again, and finds each rule's score; a score
// changed by hand it finds otherwise.
const { playedRun } = require("../steps/page_model.js");
const exerciseOf = (data, turn) => {
  const model = pageModel(data);
  const { source } = data;
  const answers = [];
  const scores = {};
  const answer = (kind, { n, k }, given, right) => {
    const tally = (scores[data.algorithm] = scores[data.algorithm] || {});
    tally[kind] = tally[kind] || [0, 0];
    tally[kind][1] += 1;
    if (right) tally[kind][0] += 1;
    answers.push({ algorithm: data.algorithm, kind, frame: n, take: k, ...given, right });
  };
  const other = (v) => (v === source ? data.sink : source);
  const ask = (kind, place) => {
    // The turns go round the kinds of a step too, as they are three.
    const mode = (turn % 3 + Math.floor(turn / 3)) % 3;
    turn += 1;
    if (mode === 2) return answer(kind, place, { gaveUp: true }, false);
    const right = mode === 0;
    const { n, k } = place;
    const frame = data.frames[n - 1];
    if (kind === "take") {
      const wanted = data.rule.search === "widest" ? model.takesAfter(n)[k - 1][0]
        : model.visitsAfter(n)[k - 1].vertex;
      const v = right ? wanted : other(wanted);
      const judged = data.rule.search === "widest" ? model.judgeTake(n, k, model.replay(n, k - 1), v)
        : model.judgeVisit(n, k, v);
      answer(kind, place, { vertex: v }, judged.right);
    } else if (kind === "path") {
      const wrong = frame.path[1] === data.sink ? source : data.sink;
      const judged = model.judgeVertexOfPath(frame, [source], model.residualsAfter(n - 1), wrong);
      answer(kind, place, { path: right ? frame.path : [source, wrong] }, right || judged.right);
    } else if (kind === "bottleneck") {
      const i = frame.steps.findIndex((s) => s[2] === (right ? 1 : 0));
      const arc = i < 0 ? [frame.path[1], frame.path[0]] : [frame.path[i], frame.path[i + 1]];
      answer(kind, place, { arc }, model.judgeBottleneck(frame, ...arc).right);
    } else if (kind === "amount" || kind === "level" || kind === "height") {
      const wanted = kind === "amount" ? frame.amount : kind === "height" ? frame.operation[2]
        : model.phaseOf(n).levels[model.levelAskedBefore(n)];
      const typed = (right ? "0" : "") + String(wanted + (right ? 0 : 1));
      const judged = kind === "amount" ? model.judgeAmount(frame, typed)
        : kind === "height" ? model.judgeHeight(n, typed)
          : model.judgeLevel(n, model.levelAskedBefore(n), typed);
      answer(kind, place, { typed }, judged.right);
    } else if (kind === "active") {
      const v = right ? frame.operation[1] : source;
      answer(kind, place, { vertex: v }, model.judgeActive(n, v).right);
    } else {
      const [, v, w] = frame.operation;
      const arc = right ? [w, v] : [v, other(v) === w ? v : other(v)];
      answer(kind, place, { arc }, model.judgePush(n, ...arc).right);
    }
  };
  for (let n = 0; n <= model.lastFrame; n++) {
    for (let k = 1; k <= model.takeCount(n); k++)
      for (const kind of model.questionsBefore({ n, k })) ask(kind, { n, k });
    for (const kind of model.questionsBefore({ n, k: 0 })) ask(kind, { n, k: 0 });
  }
  return { answers, scores, turn };
};

test("every rule's exercise answered is made again by --check-score", () => {
  const rules = ["widest", "shortest", "depth-first", "scaling", "dinic", "push-relabel"];
  const cases = [
    { file: path.join(process.env.EXAMPLES, "twelve-vertices.txt"), format: "maxflow" },
    ...networks.filter((_, i) => i % 25 === 7).map(({ file }) => ({ file, format: "dimacs" })),
  ];
  const asked = {};
  let turn = 0;
  for (const { file, format } of cases) {
    const answers = [], scores = {};
    for (const rule of rules) {
      const data = playedRun(pageData(file, ["-a", rule, ...(format === "dimacs" ? ["-F", "dimacs"] : [])]));
      const made = exerciseOf(data, turn);
      turn = made.turn;
      answers.push(...made.answers);
      Object.assign(scores, made.scores);
      for (const { kind } of made.answers) asked[kind] = (asked[kind] || 0) + 1;
    }
    const receipt = {
      saved: "maxflow step-by-step page", version: 2,
      network: { name: "network", format, text: fs.readFileSync(file, "utf8") },
      recipe: null, answers: [], tally: { cut: [0, 0], fault: [0, 0], residual: [0, 0] },
      summary: "Proofs 0 of 0, faults 0 of 0, residual networks 0 of 0 right.",
      exercise: { answers, scores },
    };
    const checked = spawnSync(program, ["--check-score=" + scoreFile("exercise.json", receipt)],
                              { encoding: "utf8" });
    assert.equal(checked.stderr, "", file);
    assert.ok(checked.stdout.endsWith("The file says the same.\n"), `${file}: ${checked.stdout}`);
    assert.equal(checked.status, 0, file);
    for (const rule of Object.keys(scores))
      assert.ok(checked.stdout.includes("Recomputed, the exercise by the " + rule + " rule: "),
                `${file}: ${rule}: ${checked.stdout}`);
    // One wrong answer claimed right, in the score too.
    const wrong = answers.findIndex((a) => !a.right && !a.gaveUp);
    const forged = structuredClone(receipt);
    forged.exercise.answers[wrong].right = true;
    forged.exercise.scores[answers[wrong].algorithm][answers[wrong].kind][0] += 1;
    const refused = spawnSync(program, ["--check-score=" + scoreFile("forged.json", forged)],
                              { encoding: "utf8" });
    assert.match(refused.stdout, /The file says otherwise of the exercise: /, file);
    assert.equal(refused.status, 3, file);
  }
  for (const kind of ["take", "path", "bottleneck", "amount", "level", "active", "push", "height"])
    assert.ok(asked[kind] > 10, `${kind}: ${asked[kind]} answers`);
});
