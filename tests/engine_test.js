// The page's engine, the program built to WebAssembly, in Node.js against
// the command line: every rule on 300 random networks in both formats, the
// practice networks it makes, and its digest.
//     ENGINE=build/engine/maxflow.wasm.b64 MAXFLOW=build/maxflow node --test tests/engine_test.js
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync, spawnSync } = require("node:child_process");
const crypto = require("node:crypto");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { wasmEngine } = require("../steps/page_engine.js");

const program = process.env.MAXFLOW;
const engineFile = process.env.ENGINE;
const engine = engineFile && fs.existsSync(engineFile)
  ? wasmEngine(fs.readFileSync(engineFile, "utf8").trim()) : null;
const skip = engine ? false : "this build has no engine";
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "maxflow-engine-"));
process.on("exit", () => fs.rmSync(folder, { recursive: true }));

const rules = ["widest", "shortest", "depth-first", "scaling", "dinic", "push-relabel"];

// A random network of the tests' own: in the program's format one edge a
// pair, in DIMACS parallel and opposite arcs too, capacities up to `most`.
const randomNetwork = (seed, dimacs) => {
  let x = seed;
  const next = (n) => { x = (x * 48271) % 2147483647; return x % n; };
  const vertices = 2 + next(24);
  const most = [5, 100, 2147483647][next(3)];
  const arcs = [];
  const pairs = new Set();
  for (let i = next(4 * vertices); i > 0; i--) {
    const t = 1 + next(vertices), h = 1 + next(vertices);
    if (t === h) continue;
    if (!dimacs && (pairs.has(t + " " + h) || pairs.has(h + " " + t))) continue;
    pairs.add(t + " " + h);
    arcs.push([t, h, most === 2147483647 ? most - next(1000) : 1 + next(most)]);
  }
  const sink = 1 + next(vertices);
  const source = sink === 1 ? vertices : 1;
  if (dimacs)
    return `p max ${vertices} ${arcs.length}\nn ${source} s\nn ${sink} t\n` +
      arcs.map(([t, h, c]) => `a ${t} ${h} ${c}\n`).join("");
  return `random ${seed}\n\nvertices edges ${vertices} ${arcs.length}\nsource ${source} .\n` +
    `sink ${sink} .\n` + arcs.map(([t, h, c]) => `e ${t} ${h} ${c}\n`).join("");
};

test("every rule on 300 random networks: the engine's run is the command line's", { skip }, () => {
  let compared = 0, refused = 0;
  for (let seed = 1; seed <= 300; seed++) {
    const dimacs = seed % 2 === 0;
    const text = randomNetwork(seed, dimacs);
    const file = path.join(folder, "random.txt");
    fs.writeFileSync(file, text);
    const format = dimacs ? "dimacs" : "maxflow";
    for (const algorithm of rules) {
      const where = `network ${seed} (${format}) by ${algorithm}`;
      const run = spawnSync(program, ["--json", "--cut", "--flows", "-F", format, "-a",
                                      algorithm, file], { encoding: "utf8" });
      if (run.status !== 0) {
        // Refused alike, by the line and the reason.
        const said = run.stderr.trim().split("\n").pop().replace(/^.*random\.txt/, "");
        assert.throws(() => engine.solve(text, { format, algorithm }),
                      (error) => error.message.includes(said), `${where}: ${said}`);
        refused += 1;
        continue;
      }
      const line = JSON.parse(run.stdout);
      const solved = engine.solve(text, { format, algorithm });
      assert.equal(solved.algorithm, algorithm, where);
      assert.equal(solved.maximumFlow, line.maximum_flow, where);
      assert.equal(solved.augmentations, line.augmentations, where);
      assert.equal(solved.pushes, line.pushes || 0, where);
      assert.equal(solved.relabels, line.relabels || 0, where);
      assert.deepEqual(solved.flows, line.flows, where);
      assert.deepEqual(solved.cut && solved.cut.sourceSide, line.cut && line.cut.source_side,
                       where);
      compared += 1;
    }
  }
  assert.equal(compared + refused, 1800);
  assert.ok(compared > 1500, `${compared} solved, ${refused} refused`);
});

test("the practice networks the engine makes are the bytes --generate writes", { skip }, () => {
  for (const kind of ["layered", "grid", "sparse", "bipartite", "slow"]) {
    for (const [vertices, seed, difficulty] of [[4, 1, 1], [12, 77, 2], [30, 123456789, 3]]) {
      const recipe = `${kind},${vertices},${seed},${difficulty}`;
      for (const format of ["maxflow", "dimacs"]) {
        const written = execFileSync(program, ["--generate=" + recipe, "--format=" + format],
                                     { encoding: "utf8" });
        assert.equal(engine.generate(recipe, { format }), written, `${recipe} (${format})`);
      }
    }
  }
  assert.throws(() => engine.generate("layered,012,7"), /the vertices are a whole number/);
});

test("the engine's digest is SHA-256", { skip }, () => {
  for (const text of ["", "abc", "x".repeat(1000), "\u00e9\ud83d\ude00 and a line\n"]) {
    assert.equal(engine.digest(text), crypto.createHash("sha256").update(text).digest("hex"),
                 JSON.stringify(text.slice(0, 20)));
  }
});
