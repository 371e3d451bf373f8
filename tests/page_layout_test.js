"use strict";
// The program's own layout, as the engine lays a network out for the page,
// without a browser: no two vertices' boxes meet, and no edge, nor the
// reverse arc drawn beside it, runs through a box but its ends', on the
// examples and on practice networks of every kind (node --test).
//     ENGINE=build/engine/maxflow.wasm.b64 EXAMPLES=examples node --test tests/page_layout_test.js
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { wasmEngine } = require("../steps/page_engine.js");

const engine = wasmEngine(fs.readFileSync(process.env.ENGINE, "utf8").trim());

// The points of a path of cubic pieces ("M x y C x y x y x y ..."), moved
// by (dx, dy), `per` of them a piece.
const pointsOf = (d, [dx, dy], per = 48) => {
  const numbers = d.replace(/[MC]/g, " ").trim().split(/\s+/).map(Number);
  const at = (i) => [numbers[2 * i] + dx, numbers[2 * i + 1] + dy];
  const points = [at(0)];
  for (let i = 1; 2 * (i + 2) < numbers.length; i += 3) {
    const [p0, p1, p2, p3] = [at(i - 1), at(i), at(i + 1), at(i + 2)];
    for (let s = 1; s <= per; s++) {
      const t = s / per, u = 1 - t;
      const mix = (k) => u * u * u * p0[k] + 3 * u * u * t * p1[k] + 3 * u * t * t * p2[k] +
        t * t * t * p3[k];
      points.push([mix(0), mix(1)]);
    }
  }
  return points;
};

// What collides in the run's drawing: boxes that meet, and edges or arcs
// through another vertex's box (a pixel inside it, to allow for rounding).
const collisions = (run) => {
  const { drawing, data } = run;
  const [width, height] = drawing.box;
  const boxes = data.places.map(([x, y]) => [x - width / 2, y - height / 2, x + width / 2,
                                             y + height / 2]);
  const found = [];
  boxes.forEach((a, i) => boxes.slice(i + 1).forEach((b, j) => {
    if (Math.min(a[2], b[2]) > Math.max(a[0], b[0]) && Math.min(a[3], b[3]) > Math.max(a[1], b[1]))
      found.push("boxes of " + (i + 1) + " and " + (i + j + 2));
  }));
  data.edges.forEach(([tail, head], e) => {
    const reverse = drawing.reverses[e];
    const lines = [["edge", [0, 0]]].concat(reverse ? [["reverse arc", reverse.slice(0, 2)]] : []);
    for (const [kind, shift] of lines) {
      const points = pointsOf(drawing.curves[e], shift);
      boxes.forEach(([left, top, right, bottom], i) => {
        if (i + 1 === tail || i + 1 === head) return;
        if (points.some(([x, y]) => x > left + 1 && x < right - 1 && y > top + 1 && y < bottom - 1))
          found.push(kind + " " + tail + " -> " + head + " through " + (i + 1));
      });
    }
  });
  return found;
};

// The run of a network as the engine hands it to the page, with the
// geometry of the drawing it wrote: the vertices' box, each edge's curve,
// and the shift of the reverse arc beside it, or null.
const runOf = (text, format) => {
  const run = JSON.parse(engine.call("run", text, { format, name: "network" }).result);
  const box = /<rect [^>]*width="([\d.]+)" height="([\d.]+)"/.exec(run.network);
  const curves = [], reverses = run.data.edges.map(() => null);
  for (const [, e, d] of run.network.matchAll(/id="e(\d+)"><path d="([^"]+)"/g)) curves[e] = d;
  const shifted = /id="r(\d+)" display="none"><path d="[^"]+" transform="translate\(([-\d.]+) ([-\d.]+)\)"/g;
  for (const [, e, dx, dy] of run.network.matchAll(shifted)) reverses[e] = [Number(dx), Number(dy)];
  return { ...run, drawing: { box: [Number(box[1]), Number(box[2])], curves, reverses } };
};

test("the examples are laid out with nothing in another's way", () => {
  for (const name of fs.readdirSync(process.env.EXAMPLES)) {
    const format = name.endsWith(".max") ? "dimacs" : name.endsWith(".txt") ? "maxflow" : null;
    if (!format) continue;
    const text = fs.readFileSync(path.join(process.env.EXAMPLES, name), "utf8");
    assert.deepStrictEqual(collisions(runOf(text, format)).slice(0, 5), [], name);
  }
});

test("practice networks of every kind and size are laid out with nothing in another's way", () => {
  for (const kind of ["layered", "grid", "sparse", "bipartite", "slow"]) {
    for (const vertices of [6, 12, 20, 30]) {
      for (const seed of [1, 2, 3]) {
        const recipe = [kind, vertices, seed, 1 + (seed % 3)].join(",");
        assert.deepStrictEqual(collisions(runOf(engine.generate(recipe), "maxflow")).slice(0, 5),
                               [], recipe);
      }
    }
  }
});

// A network of the program's own format: `edges` different pairs among
// `vertices`, from the seed, none both ways.
const randomNetwork = (seed, vertices, edges) => {
  let state = seed;
  const next = (below) => { state = (state * 1103515245 + 12345) % 2147483648; return state % below; };
  const pairs = new Set();
  const lines = [];
  while (lines.length < edges) {
    const a = 1 + next(vertices), b = 1 + next(vertices);
    if (a === b || pairs.has(a + " " + b) || pairs.has(b + " " + a)) continue;
    pairs.add(a + " " + b);
    lines.push("e " + a + " " + b + " " + (1 + next(20)));
  }
  return "random\n\nV E " + vertices + " " + edges + "\ns 1 .\nt " + vertices + " .\n" +
    lines.join("\n") + "\n";
};

test("random networks of 25 to 60 vertices are laid out with nothing in another's way", () => {
  for (const [vertices, edges] of [[25, 60], [30, 90], [60, 150]]) {
    for (let seed = 1; seed <= 8; seed++) {
      const found = collisions(runOf(randomNetwork(seed, vertices, edges), "maxflow"));
      assert.deepStrictEqual(found.slice(0, 5), [], vertices + " vertices, seed " + seed);
    }
  }
});

test("the check finds a box in a line's way, and boxes that meet", () => {
  // Three vertices in a row, the edge from the first to the third through
  // the second; then the second moved onto the third.
  const drawing = { box: [80, 50], curves: ["M0 0 C100 0 200 0 300 0"], reverses: [null] };
  const data = { places: [[0, 0], [150, 0], [300, 0]], edges: [[1, 3, 5]] };
  assert.deepStrictEqual(collisions({ drawing, data }), ["edge 1 -> 3 through 2"]);
  data.places[1] = [260, 10];
  assert.deepStrictEqual(collisions({ drawing, data }),
                         ["boxes of 2 and 3", "edge 1 -> 3 through 2"]);
});
