// The page's model on the run of the twelve-vertex example, which the real
// program writes: its flows and residual capacities against the rules
// worked out here from the capacities, the search's choice at every take,
// and the answers to every question, right and wrong.
//     MAXFLOW=build/maxflow EXAMPLES=examples node --test tests/page_model_test.js
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pageModel, playedRun, traceByFrame } = require("../steps/page_model.js");
const { execFileSync } = require("node:child_process");
const { pageData } = require("./page_data.js");

const data = pageData(path.join(process.env.EXAMPLES, "twelve-vertices.txt"));
const model = pageModel(data);

test("the data names its version and its network", () => {
  assert.equal(data.version, 4);
  assert.equal(data.algorithm, "widest");
  assert.equal(data.vertices, 12);
  assert.equal(data.name, "twelve-vertices.txt");
});

test("ordinals in English", () => {
  const cases = [[1, "1st"], [2, "2nd"], [3, "3rd"], [4, "4th"], [11, "11th"], [12, "12th"],
                 [13, "13th"], [21, "21st"], [22, "22nd"], [101, "101st"], [111, "111th"]];
  for (const [n, text] of cases) assert.equal(model.ordinal(n), text);
});

test("the flows after each augmentation are flows of the path amounts", () => {
  for (let n = 0; n <= model.count; n++) {
    const flow = model.flowsAfter(n);
    const balance = new Map();
    data.edges.forEach(([t, h, c], i) => {
      assert.ok(flow[i] >= 0 && flow[i] <= c, `edge ${t} ${h} after ${n}`);
      balance.set(t, (balance.get(t) || 0) - flow[i]);
      balance.set(h, (balance.get(h) || 0) + flow[i]);
    });
    for (const [v, b] of balance)
      if (v !== data.source && v !== data.sink) assert.equal(b, 0, `vertex ${v} after ${n}`);
    assert.equal(0 - (balance.get(data.source) || 0), model.totalAfter(n));
  }
});

test("the residual capacities follow from the capacities and the flows", () => {
  for (let n = 0; n <= model.count; n++) {
    const flow = model.flowsAfter(n);
    const residual = model.residualsAfter(n);
    const capacity = new Map(), net = new Map();
    data.edges.forEach(([t, h, c], i) => {
      capacity.set(t + " " + h, c);
      net.set(t + " " + h, (net.get(t + " " + h) || 0) + flow[i]);
      net.set(h + " " + t, (net.get(h + " " + t) || 0) - flow[i]);
    });
    for (const [pair, room] of residual)
      assert.equal(room, (capacity.get(pair) || 0) - (net.get(pair) || 0), `${pair} after ${n}`);
  }
});

test("augmentation 5 says what it cancels", () => {
  assert.deepEqual(model.cancelled(5), ["7 \u2192 4 cancels 2 of the flow on 4 \u2192 7."]);
  assert.deepEqual(model.cancelled(1), []);
});

// Every take of every search from the second on, with the search as it
// stands before it.
const everyTake = function* () {
  for (let n = 0; n <= model.count; n++)
    for (let k = 2; k <= model.takeCount(n); k++) yield { n, k, step: model.replay(n, k - 1) };
};
const widestByRule = (step, vertices) => {
  let best = 0, chosen = 0;
  for (let v = 1; v <= vertices; v++) {
    const value = step.vals.get(v) || 0;
    if (!step.tree.has(v) && value > best) { best = value; chosen = v; }
  }
  return chosen;
};
const vertexCount = data.vertices;

test("each take is the widest vertex outside the tree, a tie to the lower", () => {
  let ties = 0;
  for (const { n, k, step } of everyTake()) {
    const wanted = widestByRule(step, vertexCount);
    assert.equal(model.judgeTake(n, k, step, wanted).right, true, `take ${n}.${k}`);
    const tied = [...step.vals].filter(([v, value]) => !step.tree.has(v) && v > wanted &&
                                                      value === step.vals.get(wanted));
    for (const [higher] of tied) {
      const judged = model.judgeTake(n, k, step, higher);
      assert.equal(judged.right, false);
      assert.match(judged.reason, /a tie goes to the lower number/);
      ties++;
    }
    const inTree = [...step.tree][0];
    assert.match(model.judgeTake(n, k, step, inTree).reason, /is in the tree already/);
  }
  assert.ok(ties > 0, "the example has takes at a tie");
});

test("a take's caption and trace lines keep the next choice back when asked", () => {
  for (const { n, k } of everyTake()) {
    const step = model.replay(n, k);
    const residual = model.residualsAfter(Math.min(n, model.count));
    assert.doesNotMatch(model.takeCaption(k, step, residual, true), /Next/);
    assert.ok(model.passLines(step, true).every((line) => !line.startsWith("New max")));
    if (step.next > 0) assert.match(model.takeCaption(k, step, residual, false), /Next: /);
  }
});

test("the path, its bottleneck and its amount, right and wrong", () => {
  data.frames.forEach((frame, i) => {
    const n = i + 1;
    const residual = model.residualsAfter(n - 1);
    const chosen = [data.source];
    for (const v of frame.path.slice(1)) {
      const off = [...Array(vertexCount).keys()].map((x) => x + 1).find((u) => !frame.path.includes(u));
      if (off) assert.equal(model.judgeVertexOfPath(frame, chosen, residual, off).right, false);
      assert.equal(model.judgeVertexOfPath(frame, chosen, residual, v).right, true);
      chosen.push(v);
    }
    const rooms = frame.path.slice(1).map((_, j) => model.roomOfStep(frame, j));
    assert.equal(Math.min(...rooms), frame.amount, `frame ${n}: the bottleneck is the amount`);
    frame.path.slice(1).forEach((b, j) => {
      const judged = model.judgeBottleneck(frame, frame.path[j], b);
      assert.equal(judged.right, frame.steps[j][2] === 1);
      if (!judged.right) assert.match(judged.reason, /the path has an arc with less/);
    });
    assert.match(model.judgeBottleneck(frame, frame.path[1], frame.path[0]).reason,
                 /is not on the path/);
    for (const typed of ["", "  ", "abc", "2.5", "-1"])
      assert.equal(model.judgeAmount(frame, typed).answer, false, `amount ${JSON.stringify(typed)}`);
    assert.equal(model.judgeAmount(frame, String(frame.amount)).right, true);
    assert.match(model.judgeAmount(frame, String(frame.amount + 1)).reason, /more than the bottleneck/);
    if (frame.amount > 1)
      assert.match(model.judgeAmount(frame, String(frame.amount - 1)).reason, /can take more than/);
  });
});

test("stepping forward and back through frames and takes returns", () => {
  for (const open of [false, true]) {
    const seen = [];
    for (let p = { n: 0, k: 0 }; p.n <= model.lastFrame; p = model.after(p, open)) seen.push(p);
    assert.equal(seen.at(-1).n, model.lastFrame);
    for (let i = seen.length - 1; i > 0; i--)
      assert.deepEqual(model.before(seen[i], open), seen[i - 1]);
    if (!open) assert.equal(seen.length, model.lastFrame + 1);
  }
});

test("the widest outside the tree has a val: none when no vertex outside has one", () => {
  const cases = [
    [[[1, 9], [2, 0], [3, 0]], [1], []],
    [[[1, 9], [2, 0], [3, 4], [4, 4]], [1], [3, 4]],
    [[[1, 9], [2, 5], [3, 4]], [1, 2], [3]],
    [[[3, 7], [2, 0], [1, 9]], [1], [3]],
    [[[2, 0]], [], []],
  ];
  for (const [vals, tree, widest] of cases)
    assert.deepEqual(model.widestOutside({ vals: new Map(vals), tree: new Set(tree) }), widest,
                     JSON.stringify({ vals, tree }));
});


// The phases of capacity scaling and Dinic, on the example and on a network
// of two routes where the first phases find nothing.
const phasedRuns = ["twelve-vertices.txt", "sample-network.txt"].flatMap((file) =>
  ["scaling", "dinic"].map((algorithm) =>
    [file, algorithm, pageData(path.join(process.env.EXAMPLES, file), ["-a", algorithm])]));

test("each augmentation of a phased rule belongs to its phase, and uses only its arcs", () => {
  for (const [file, algorithm, phased] of phasedRuns) {
    const runModel = pageModel(phased);
    assert.equal(runModel.phaseOf(0), null);
    assert.equal(runModel.phaseOf(runModel.lastFrame), null);
    let deltaBefore = Infinity, numberBefore = 1;
    for (let n = 1; n <= runModel.count; n++) {
      const phase = runModel.phaseOf(n);
      const where = `${file} by ${algorithm}, augmentation ${n}`;
      assert.ok(phase.number >= numberBefore, where + ": phases go forward");
      numberBefore = phase.number;
      const residual = runModel.residualsAfter(n - 1);
      const frame = phased.frames[n - 1];
      const outside = runModel.outsideOfPhase(n);
      frame.path.slice(1).forEach((b, i) => {
        const a = frame.path[i];
        if (algorithm === "scaling")
          assert.ok(residual.get(a + " " + b) >= phase.delta, `${where}: ${a} ${b} under delta`);
        else
          assert.equal(phase.levels[b], phase.levels[a] + 1, `${where}: ${a} ${b} up one level`);
      });
      for (const [edge] of frame.steps)
        assert.ok(!outside.has(edge), `${where}: its path uses no faded edge (${edge})`);
      if (algorithm === "scaling") {
        assert.ok(phase.delta <= deltaBefore, where + ": delta only falls");
        deltaBefore = phase.delta;
        assert.match(runModel.phaseText(n), new RegExp(`delta ${phase.delta}:`));
      }
    }
  }
});

// Push-relabel played step by step, on the example, the sample network and
// a network with opposite edges.
const pushRelabelRuns = ["twelve-vertices.txt", "sample-network.txt", "tiny-network.txt"].map(
  (file) => [file, playedRun(pageData(path.join(process.env.EXAMPLES, file), ["-a", "push-relabel"]))]);

test("push-relabel's steps keep a preflow, push only down one height, and end at its flow", () => {
  for (const [file, played] of pushRelabelRuns) {
    const runModel = pageModel(played);
    assert.ok(runModel.count > 0, file + ": its operations are frames");
    assert.equal(runModel.count, played.operations.length);
    for (let n = 1; n <= runModel.count; n++) {
      const where = `${file}, step ${n}`;
      const [kind, v, w, amount, left] = played.frames[n - 1].operation;
      const before = runModel.operatedAfter(n - 1);
      const after = runModel.operatedAfter(n);
      if (kind === "p") {
        // The start saturates every arc out of the source; after it, a push
        // goes down one height.
        if (v !== played.source)
          assert.equal(before.heights[v], before.heights[w] + 1, where + ": a push goes down one");
        assert.ok(amount > 0 && amount <= runModel.residualsAfter(n - 1).get(v + " " + w),
                  where + ": a push has room on its arc");
        assert.ok(amount <= before.excess[v] || v === played.source, where + ": from its excess");
        assert.equal(after.excess[w], left, where + ": the excess the program says");
      }
      if (kind === "r") assert.ok(w > before.heights[v], where + ": a relabel raises");
      // The flow after the step: within the capacities, and each vertex
      // but the source holds what flows in less what flows out.
      const flow = runModel.flowsAfter(n);
      const held = new Map();
      played.edges.forEach(([t, h, c], i) => {
        assert.ok(flow[i] >= 0 && flow[i] <= c, `${where}: edge ${t} ${h}`);
        held.set(h, (held.get(h) || 0) + flow[i]);
        held.set(t, (held.get(t) || 0) - flow[i]);
      });
      // The room on each arc, as its pair's flows leave it.
      const residual = runModel.residualsAfter(n);
      const edgeOf = new Map(played.edges.map(([t, h], i) => [t + " " + h, i]));
      played.edges.forEach(([t, h], i) => {
        const back = edgeOf.has(h + " " + t) ? flow[edgeOf.get(h + " " + t)] : 0;
        assert.equal(residual.get(t + " " + h), played.residual0[i][0] - flow[i] + back,
                     `${where}: the room on ${t} ${h}`);
      });
      for (let u = 1; u <= played.vertices; u++) {
        if (u === played.source) continue;
        assert.equal(held.get(u) || 0, after.excess[u], `${where}: the excess of ${u}`);
        if (u !== played.sink) assert.ok(after.excess[u] >= 0, `${where}: ${u} is not in debt`);
      }
    }
    assert.deepEqual(runModel.flowsAfter(runModel.count), runModel.flowsAfter(runModel.lastFrame),
                     file + ": the last step leaves the run's flow");
    assert.equal(runModel.totalAfter(runModel.count), played.total, file + ": the sink holds it");
  }
});

test("push-relabel's steps in words", () => {
  const [, played] = pushRelabelRuns[1];
  const runModel = pageModel(played);
  const said = played.frames.map((_, i) => runModel.operationText(i + 1));
  assert.equal(said[0], "Step 1 of 7: push 3 from 1 to 2, whose excess is now 3; the arc has no " +
                        "room left. The sink holds 0.");
  assert.equal(said[2], "Step 3 of 7: global relabel: every height is set again from the " +
                        "distances in the residual network (4 1 1 0).");
  assert.equal(said[4], "Step 5 of 7: relabel 2 to height 2, one above the lowest vertex it has " +
                        "room to push to.");
  assert.match(said[6], /The sink holds 5\.$/);
  // The twelve-vertex run has a second phase, which the trace begins with
  // its line: the step that follows it says so, and those after it too.
  const [, twelve] = pushRelabelRuns[0];
  const twelveModel = pageModel(twelve);
  const trace = execFileSync(process.env.MAXFLOW, ["-a", "push-relabel", "--trace",
                                                   path.join(process.env.EXAMPLES, "twelve-vertices.txt")],
                             { encoding: "utf8" });
  const groups = traceByFrame(trace, twelve);
  const first = groups.findIndex((lines) => lines.some((l) => l.startsWith("Second phase: "))) + 1;
  assert.ok(first > 1 && first < twelveModel.count, `the second phase at step ${first}`);
  twelve.frames.forEach((_, i) => {
    const text = twelveModel.operationText(i + 1);
    if (i + 1 < first) assert.doesNotMatch(text, /[Ss]econd phase/, `step ${i + 1}`);
    else if (i + 1 === first) assert.match(text, / The second phase begins: the excess that cannot reach the sink goes back to the source\.$/);
    else assert.match(text, / Second phase: the excess goes back to the source\.$/);
  });
});

// The shortest and the depth-first rules' searches, take by take.
test("the searches of the shortest and depth-first rules, made again by their ties, take " +
     "the vertices the program's took and find its paths", () => {
  // The examples, and 10 practice networks of every kind.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "maxflow-visits-"));
  const practice = ["layered", "grid", "sparse", "bipartite", "slow"].flatMap((kind, i) =>
    [12, 20].map((vertices) => {
      const file = path.join(folder, `${kind}-${vertices}.txt`);
      fs.writeFileSync(file, execFileSync(process.env.MAXFLOW,
                                          [`--generate=${kind},${vertices},${31 + i},2`]));
      return file;
    }));
  const examples = ["twelve-vertices.txt", "sample-network.txt", "tiny-network.txt"]
    .map((file) => path.join(process.env.EXAMPLES, file));
  for (const file of examples.concat(practice)) {
    for (const algorithm of ["shortest", "depth-first"]) {
      const run = pageData(file, ["-a", algorithm]);
      const runModel = pageModel(run);
      for (let n = 0; n <= runModel.count; n++) {
        const where = `${file} by ${algorithm}, the search after frame ${n}`;
        const takes = runModel.visitsAfter(n);
        assert.ok(takes, where + ": the program's order of taking");
        assert.equal(runModel.takeCount(n), takes.length);
        const last = takes[takes.length - 1];
        assert.equal(last.found, n < runModel.count, where + ": finds a path while one is left");
        if (n < runModel.count)
          assert.match(runModel.visitCaption(n, takes.length),
                       new RegExp(run.frames[n].path.join(" ") + "\\.$"), where + ": its path");
        // Each arc a take draws joins two vertices: the vertex taken and
        // those it reached, and each vertex's dad.
        const pairs = new Set(run.edges.flatMap(([t, h]) => [t + " " + h, h + " " + t]));
        takes.forEach((take, k) => {
          for (const u of take.joined)
            assert.ok(pairs.has(take.vertex + " " + u), `${where}, take ${k + 1}: ${take.vertex} ` +
                      `reaches ${u}`);
          for (const [v, dad] of take.dads)
            assert.ok(pairs.has(dad + " " + v), `${where}, take ${k + 1}: ${dad}, dad of ${v}`);
        });
        // The queue only grows at its end; the stack is the path so far.
        takes.forEach((take, k) => {
          if (algorithm === "depth-first") {
            assert.equal(take.waiting[take.waiting.length - 1], take.vertex, where);
            for (let i = 1; i < take.waiting.length; i++)
              assert.equal(take.dads.get(take.waiting[i]), take.waiting[i - 1], where);
          } else if (k > 0) {
            const before = takes[k - 1].waiting.slice(1);
            assert.deepEqual(take.waiting.slice(0, before.length), before, where);
          }
        });
      }
    }
  }
  fs.rmSync(folder, { recursive: true });
});

test("another rule's trace, grouped by frame, tells each frame's augmentation or operation", () => {
  for (const file of ["twelve-vertices.txt", "sample-network.txt"]) {
    const network = path.join(process.env.EXAMPLES, file);
    for (const algorithm of ["shortest", "depth-first", "scaling", "dinic", "push-relabel"]) {
      const run = playedRun(pageData(network, ["-a", algorithm]));
      const trace = execFileSync(process.env.MAXFLOW, ["-a", algorithm, "--trace", network],
                                 { encoding: "utf8" });
      const groups = traceByFrame(trace, run);
      const where = `${file} by ${algorithm}`;
      assert.ok(groups, where + ": a group for each frame");
      groups.forEach((lines, i) => {
        const frame = run.frames[i];
        const last = lines[lines.length - 1];
        if (frame.operation) {
          const [kind, v, w, amount] = frame.operation;
          const told = { p: `Push ${amount} from ${v} to ${w},`, r: `Relabel ${v} to height ${w}`,
                         h: "Global relabel: ", g: `Gap at height ${v}:` }[kind];
          assert.ok(last.startsWith(told), `${where}, step ${i + 1}: ${last}`);
        } else {
          assert.ok(last.startsWith(`Flow augmented by ${frame.amount} along ` +
                                    `${frame.path.join(" ")} (`), `${where}, frame ${i + 1}`);
        }
      });
    }
  }
});

test("the next vertex of the shortest and depth-first searches, judged with its reason", () => {
  const judged = {};
  for (const algorithm of ["shortest", "depth-first"]) {
    const run = pageData(path.join(process.env.EXAMPLES, "twelve-vertices.txt"), ["-a", algorithm]);
    const runModel = pageModel(run);
    judged[algorithm] = (n, k, v) => runModel.judgeVisit(n, k, v);
    // Every take of every search: its own vertex is right, every other wrong.
    for (let n = 0; n <= runModel.count; n++) {
      const takes = runModel.visitsAfter(n);
      for (let k = 2; k <= takes.length; k++)
        for (let v = 1; v <= run.vertices; v++)
          assert.equal(runModel.judgeVisit(n, k, v).right, v === takes[k - 1].vertex,
                       `${algorithm}, the search after ${n}, take ${k}, vertex ${v}`);
    }
  }
  // After frame 3 the queue is 7 8 2 10 before the fifth take (see the
  // captions above): 7 leaves first; 6 has left; 12 is not in it yet.
  assert.deepEqual(judged.shortest(3, 5, 10), { right: false, wanted: 7, reason:
    "10 is in the queue, but 7 has waited longer: the queue is 7 8 2 10, and the vertex first " +
    "in it leaves first." });
  assert.equal(judged.shortest(3, 5, 6).reason, "6 has left the queue already.");
  assert.match(judged.shortest(3, 5, 12).reason, /^12 is not in the queue/);
  // After frame 0 the depth-first search goes 1 2 5 6 9: from 2 it goes to 5,
  // the first by head with room, not to 6 (a tie of the two arcs out of 2).
  assert.equal(judged["depth-first"](0, 3, 6).reason, "the search goes on from 2 along its " +
    "first arc, by head, with room to a vertex not visited: that is to 5.");
  assert.equal(judged["depth-first"](0, 3, 1).reason, "1 is visited already.");
  // After frame 6 it backs up from 5, 9 and 10 before going on to 11.
  assert.match(judged["depth-first"](6, 9, 12).reason, /after backing up from 5 9 10, which lead /);
});

test("a vertex's level as each of Dinic's phases begins, judged with its reason", () => {
  let asked = 0;
  for (const file of ["twelve-vertices.txt", "sample-network.txt"]) {
    const run = pageData(path.join(process.env.EXAMPLES, file), ["-a", "dinic"]);
    const runModel = pageModel(run);
    for (let n = 1; n <= runModel.count; n++) {
      const v = runModel.levelAskedBefore(n);
      const { number, levels } = runModel.phaseOf(n);
      const begins = n === 1 || runModel.phaseOf(n - 1).number !== number;
      assert.equal(v !== null, begins, `${file}, augmentation ${n}: asked as its phase begins`);
      if (!v) continue;
      asked += 1;
      // The levels are the fewest arcs with room from the source, before n.
      const residual = runModel.residualsAfter(n - 1);
      const distance = new Map([[run.source, 0]]);
      for (let queue = [run.source]; queue.length;) {
        const a = queue.shift();
        for (let b = 1; b <= run.vertices; b++)
          if (!distance.has(b) && (residual.get(a + " " + b) || 0) > 0) {
            distance.set(b, distance.get(a) + 1);
            queue.push(b);
          }
      }
      const where = `${file}, the level of ${v} before ${n}`;
      assert.equal(levels[v], distance.get(v), where + ": its distance");
      assert.deepEqual(runModel.judgeLevel(n, v, String(levels[v])), { answer: true, right: true });
      assert.equal(runModel.judgeLevel(n, v, "x").answer, false);
      if (levels[v] > 0)
        assert.match(runModel.judgeLevel(n, v, String(levels[v] - 1)).reason,
                     new RegExp(`^no path of ${levels[v] - 1} arcs? with room reaches ${v} `));
      const above = runModel.judgeLevel(n, v, String(levels[v] + 1)).reason;
      const from = Number(/from (\d+),/.exec(above)[1]);
      assert.equal(distance.get(from), levels[v] - 1, where + ": the vertex before it");
      assert.ok((residual.get(from + " " + v) || 0) > 0, where + ": an arc with room from it");
    }
  }
  assert.ok(asked >= 3, `questions asked (${asked})`);
});

test("push-relabel's next vertex and new height, judged with their reasons", () => {
  let asked = 0, ties = 0, relabels = 0;
  for (const [file, played] of pushRelabelRuns) {
    const runModel = pageModel(played);
    for (let n = 1; n <= runModel.count; n++) {
      const [kind, v, height] = played.frames[n - 1].operation;
      const before = runModel.operatedAfter(n - 1);
      const where = `${file}, step ${n}`;
      if (runModel.activeAskedBefore(n)) {
        asked += 1;
        const wanted = runModel.judgeActive(n, -1).wanted;
        assert.equal(wanted, v);
        const active = [];
        for (let u = 1; u <= played.vertices; u++)
          if (u !== played.source && u !== played.sink && before.excess[u] > 0) active.push(u);
        const reaching = active.filter((u) => before.heights[u] < played.vertices);
        const eligible = reaching.length ? reaching : active;
        assert.ok(eligible.includes(v) &&
                  eligible.every((u) => before.heights[u] <= before.heights[v]),
                  where + ": the highest active vertex that can reach the sink");
        for (let u = 1; u <= played.vertices; u++) {
          const judged = runModel.judgeActive(n, u);
          assert.equal(judged.right, u === v, `${where}, vertex ${u}`);
          if (u === v) continue;
          if (!active.includes(u)) assert.match(judged.reason, /never active|not active/);
          else if (before.heights[u] === before.heights[v] && eligible.includes(u)) {
            ties += 1;
            assert.match(judged.reason, /both active at height/, `${where}, the tie of ${u}`);
          } else assert.match(judged.reason, /goes first|waits until/, `${where}, vertex ${u}`);
        }
      }
      if (kind === "r") {
        relabels += 1;
        assert.deepEqual(runModel.judgeHeight(n, String(height)), { answer: true, right: true });
        const reason = runModel.judgeHeight(n, String(height + 1)).reason;
        const [, lowest, at] = /is (\d+), at height (\d+):/.exec(reason).map(Number);
        assert.equal(Number(at) + 1, height, `${where}: one above ${lowest}`);
        assert.ok(runModel.residualsAfter(n - 1).get(v + " " + lowest) > 0, where);
        assert.equal(before.heights[lowest], Number(at), where);
      }
    }
  }
  assert.ok(asked > 10 && ties > 5 && relabels > 10, `asked ${asked}, ${ties} ties, ${relabels}`);
});

// Networks of three layers between a source and a sink, with capacities
// from a fixed seed: Dinic's searches there back up from dead ends and move
// current arcs on.
const layeredNetwork = (seed, algorithm = "dinic") => {
  let state = seed;
  const next = (n) => { state = (state * 1103515245 + 12345) % 2147483648; return state % n; };
  const layers = [[1], [2, 3, 4, 5], [6, 7, 8, 9], [10, 11, 12, 13], [14]];
  const lines = [];
  layers.slice(1).forEach((layer, i) => {
    for (const a of layers[i]) for (const b of layer) if (next(3) !== 0) lines.push([a, b]);
  });
  for (let i = 0; i < 4; i++) lines.push([2 + next(12), 2 + next(12)]);
  const edges = lines.filter(([a, b]) => a !== b).map(([a, b]) => `edge ${a} ${b} ${1 + next(9)}`);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "maxflow-layers-"));
  const file = path.join(folder, "layers.txt");
  fs.writeFileSync(file, `Layers ${seed}\n\nvertices edges 14 ${edges.length}\nsource 1 ;\n` +
                   `sink 14 ;\n${edges.join("\n")}\n`);
  const run = pageData(file, ["-a", algorithm]);
  fs.rmSync(folder, { recursive: true });
  return run;
};

test("Dinic's current arcs, made again, find each of the program's paths; a dead end " +
     "reaches the sink no more", () => {
  let backedUp = 0, deadEnds = 0;
  const runs = [1, 2, 3, 4, 5, 6].map((seed) => ["layers " + seed, layeredNetwork(seed)])
    .concat(phasedRuns.filter(([, algorithm]) => algorithm === "dinic")
      .map(([file, , run]) => [file, run]));
  for (const [name, run] of runs) {
    const runModel = pageModel(run);
    assert.equal(runModel.currentArcsAt(0), null);
    for (let n = 1; n <= runModel.count; n++) {
      const where = `${name}, augmentation ${n}`;
      const arcs = runModel.currentArcsAt(n);
      assert.ok(arcs, where + ": the searches found the program's paths");
      const { levels } = runModel.phaseOf(n);
      const frame = run.frames[n - 1];
      frame.path.slice(0, -1).forEach((v, i) =>
        assert.equal(arcs.heads.get(v), frame.path[i + 1], `${where}: ${v}'s arc is the path's`));
      const residual = runModel.residualsAfter(n - 1);
      const up = (a, b) => (residual.get(a + " " + b) || 0) > 0 && levels[b] === levels[a] + 1;
      // The vertices from which the level graph still reaches the sink.
      const reaching = new Set([run.sink]);
      for (let grew = true; grew;) {
        grew = false;
        for (let a = 1; a <= run.vertices; a++)
          for (const b of reaching)
            if (!reaching.has(a) && up(a, b)) { reaching.add(a); grew = true; }
      }
      for (const [v, w] of arcs.heads) {
        if (w === null) {
          deadEnds += 1;
          assert.ok(!reaching.has(v), `${where}: the dead end ${v} reaches the sink no more`);
        } else {
          assert.equal(levels[w], levels[v] + 1, `${where}: ${v} ${w} goes up one level`);
        }
      }
      backedUp += arcs.backed.length;
      for (const v of arcs.backed) assert.equal(arcs.heads.get(v), null, `${where}: backed from ${v}`);
      if (arcs.backed.length)
        assert.match(runModel.currentArcsText(n), new RegExp(`backed up from ${arcs.backed.join(" ")}\\.$`));
    }
  }
  assert.ok(backedUp >= 3 && deadEnds >= 10, `searches backed up (${backedUp}, ${deadEnds})`);
});

test("the arc push-relabel pushes on: the first by head with room one height down", () => {
  let pushes = 0, passedOver = 0;
  const runs = pushRelabelRuns.concat([1, 2, 3].map((seed) =>
    ["layers " + seed, playedRun(layeredNetwork(seed, "push-relabel"))]));
  for (const [file, played] of runs) {
    const runModel = pageModel(played);
    for (let n = 1; n <= runModel.count; n++) {
      const [kind, v, w] = played.frames[n - 1].operation;
      assert.equal(runModel.pushAskedBefore(n), kind === "p" && v !== played.source);
      if (!runModel.pushAskedBefore(n)) continue;
      pushes += 1;
      const where = `${file}, push ${n} from ${v}`;
      const { heights } = runModel.operatedAfter(n - 1);
      const residual = runModel.residualsAfter(n - 1);
      const admissible = (u) => (residual.get(v + " " + u) || 0) > 0 && heights[u] === heights[v] - 1;
      let first = null;
      for (let u = 1; u <= played.vertices && first === null; u++) if (admissible(u)) first = u;
      assert.equal(w, first, where + ": the first admissible by head");
      assert.ok(runModel.judgePush(n, v, w).right && runModel.judgePush(n, w, v).right, where);
      for (let u = 1; u <= played.vertices; u++) {
        if (u === v || u === w) continue;
        const { right, reason } = runModel.judgePush(n, v, u);
        assert.equal(right, false);
        const expected = !(residual.get(v + " " + u) > 0) ? /has no room left/
          : !admissible(u) ? /down exactly one height/ : /comes first/;
        if (admissible(u)) passedOver += 1;
        assert.match(reason, expected, `${where}, to ${u}`);
      }
      const other = played.edges.find(([t, h]) => t !== v && h !== v);
      assert.match(runModel.judgePush(n, other[0], other[1]).reason, /does not leave/);
    }
  }
  assert.ok(pushes > 50 && passedOver > 3, `${pushes} pushes, ${passedOver} passed over`);
});

test("capacity scaling's next path, vertex by vertex: the fewest arcs of delta or more", () => {
  let underDelta = 0, otherWay = 0;
  const runs = phasedRuns.filter(([, algorithm]) => algorithm === "scaling")
    .concat([1, 2, 3].map((seed) => ["layers " + seed, "scaling", layeredNetwork(seed, "scaling")]));
  for (const [file, , run] of runs) {
    const runModel = pageModel(run);
    for (let n = 1; n <= runModel.count; n++) {
      const frame = run.frames[n - 1];
      const { delta } = runModel.phaseOf(n);
      const residual = runModel.residualsAfter(n - 1);
      const room = (a, b) => residual.get(a + " " + b) || 0;
      // Breadth-first over the arcs of delta or more, neighbours lowest first.
      const dad = new Map([[run.source, 0]]);
      for (const queue = [run.source]; queue.length && !dad.has(run.sink);) {
        const a = queue.shift();
        for (let b = 1; b <= run.vertices && !dad.has(run.sink); b++)
          if (!dad.has(b) && room(a, b) >= delta) { dad.set(b, a); queue.push(b); }
      }
      const shortest = [run.sink];
      while (shortest[0] !== run.source) shortest.unshift(dad.get(shortest[0]));
      assert.deepEqual(frame.path, shortest, `${file}, augmentation ${n}`);
      for (let i = 1; i < frame.path.length; i++) {
        const chosen = frame.path.slice(0, i), from = chosen[i - 1];
        for (let v = 1; v <= run.vertices; v++) {
          const judged = runModel.judgeVertexOfPath(frame, chosen, residual, v);
          assert.equal(judged.right, v === frame.path[i]);
          if (judged.right || chosen.includes(v) || frame.path.includes(v) || room(from, v) <= 0)
            continue;
          if (room(from, v) < delta) {
            underDelta += 1;
            assert.match(judged.reason, new RegExp(`has ${room(from, v)} left, under the phase's delta ${delta}:`));
          } else {
            otherWay += 1;
            assert.match(judged.reason, /reaches the sink another way/);
          }
        }
      }
    }
  }
  assert.ok(underDelta > 5 && otherWay > 5, `${underDelta} under delta, ${otherWay} another way`);
});

test("a run of more augmentations than a page holds: its first frames, then its own flow", () => {
  const side = 101;
  const edges = [];
  for (let a = 0; a < side; a++) {
    edges.push(`e 1 ${2 + a} ${side}`, `e ${2 + side + a} ${2 * side + 2} ${side}`);
    for (let b = 0; b < side; b++) edges.push(`e ${2 + a} ${2 + side + b} 1`);
  }
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "maxflow-long-"));
  const file = path.join(folder, "layers.txt");
  fs.writeFileSync(file, `layers\n\nvertices edges ${2 * side + 2} ${edges.length}\nsource 1 ;\n` +
                   `sink ${2 * side + 2} ;\n${edges.join("\n")}\n`);
  const run = pageData(file, ["-a", "shortest"]);
  const { flows } = JSON.parse(execFileSync(process.env.MAXFLOW,
    ["-n", "-a", "shortest", "--json", "--flows", file], { encoding: "utf8" }));
  fs.rmSync(folder, { recursive: true });
  const runModel = pageModel(run);
  assert.equal(runModel.count, 10000);
  assert.equal(run.augmentations, side * side);
  const atCut = runModel.flowsAfter(runModel.lastFrame);
  const wanted = new Map(flows.map(([t, h, , f]) => [t + " " + h, f]));
  run.edges.forEach(([t, h], i) => assert.equal(atCut[i], wanted.get(t + " " + h), `${t} ${h}`));
  assert.equal(runModel.totalAfter(runModel.count), 10000);
  const residual = runModel.residualsAfter(runModel.lastFrame);
  run.edges.forEach(([t, h, c], i) => assert.equal(residual.get(t + " " + h), c - atCut[i]));
  assert.match(runModel.cutShortText(), /^ The run made 10201 augmentations; the page held the first 10000,/);
  assert.equal(model.cutShortText(), "");
});

test("Dinic's next path, vertex by vertex: up one level an arc, along the current arcs", () => {
  let offLevel = 0, currentArc = 0;
  for (const seed of [1, 2, 3, 4]) {
    const run = layeredNetwork(seed);
    const runModel = pageModel(run);
    for (let n = 1; n <= runModel.count; n++) {
      const frame = run.frames[n - 1];
      const { levels } = runModel.phaseOf(n);
      const residual = runModel.residualsAfter(n - 1);
      for (let i = 1; i < frame.path.length; i++) {
        const chosen = frame.path.slice(0, i), from = chosen[i - 1];
        for (let v = 1; v <= run.vertices; v++) {
          const judged = runModel.judgeVertexOfPath(frame, chosen, residual, v);
          assert.equal(judged.right, v === frame.path[i]);
          if (judged.right || chosen.includes(v) || frame.path.includes(v) ||
              !((residual.get(from + " " + v) || 0) > 0)) continue;
          if (levels[v] !== levels[from] + 1) {
            offLevel += 1;
            assert.match(judged.reason, /: the path must go up one level at a time\.$/);
          } else {
            currentArc += 1;
            assert.match(judged.reason, new RegExp(`^${from} keeps to its current arc, `));
          }
        }
      }
    }
  }
  assert.ok(offLevel > 3 && currentArc > 20, `${offLevel} off the level graph, ${currentArc} ` +
            "passed over by a current arc");
});
