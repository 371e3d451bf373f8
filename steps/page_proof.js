"use strict";
// The questions of practice about a flow, judged by the rules that
// `maxflow --check` follows: a cut that proves a flow maximum, the faults
// of a flow (an arc over its capacity, a vertex that does not send what it
// receives, an augmenting path left), and the residual capacities after
// an augmentation. Pure: the network is the page's data (vertices, source,
// sink, edges [tail, head, capacity]) and a flow is one amount an edge.
function proofModel(network) {
  const { source, sink, edges } = network;
  const arrow = " \u2192 ";
  const named = (items) => (items.length < 2 ? items.join("") :
    items.slice(0, -1).join(", ") + " and " + items[items.length - 1]);
  // What the source sends on, less what comes back to it.
  const valueOf = (flow) => edges.reduce((sum, [t, h], i) =>
    sum + (t === source ? flow[i] : 0) - (h === source ? flow[i] : 0), 0);
  // The residual capacity from a to b: what is left of the edges a -> b,
  // and the flow on the edges b -> a, which can be sent back.
  const roomOf = (flow, a, b) => edges.reduce((sum, [t, h, c], i) =>
    sum + (t === a && h === b ? c - flow[i] : 0) + (t === b && h === a ? flow[i] : 0), 0);

  // The source side `side` (a set of vertices) of a cut against the flow:
  // whether it is a cut, its capacity (the edges out of the side, never
  // those into it), and whether it proves the flow maximum; where it does
  // not, the edge (its index) whose residual arc leaves the side with
  // room, named.
  const judgeCut = (flow, side) => {
    if (!side.has(source))
      return { cut: false, reason: "The source " + source + " must be on the source side." };
    if (side.has(sink))
      return { cut: false, reason: "The sink " + sink + " must stay off the source side." };
    const out = [], back = [];
    let capacity = 0;
    edges.forEach(([t, h, c], i) => {
      if (side.has(t) && !side.has(h)) {
        capacity += c;
        if (flow[i] < c) out.push(i);
      } else if (!side.has(t) && side.has(h) && flow[i] > 0) {
        back.push(i);
      }
    });
    const value = valueOf(flow);
    const said = "The cut's capacity is " + capacity + ", and the flow's value " + value;
    if (capacity === value)
      return { cut: true, capacity, value, proves: true,
               reason: said + ": they are equal, so no flow can be larger, and this one is " +
                 "maximum. Every edge out of the side is saturated, and none into it carries flow." };
    // The edge named: one out of the side with room, else one into it that
    // carries flow, whose residual arc back leaves the side.
    const edge = out.length ? out[0] : back[0];
    const [t, h, c] = edges[edge];
    const why = out.length
      ? t + arrow + h + " leaves the side with room left: it carries " + flow[edge] + " of its " +
        c + "."
      : t + arrow + h + " carries " + flow[edge] + " into the side, which the residual arc " + h +
        arrow + t + " can send back: it leaves the side with room.";
    return { cut: true, capacity, value, proves: false, edge,
             reason: said + ": the cut does not prove it maximum. " + why };
  };

  // The faults of a flow, in the order --check finds them: the edges over
  // their capacity (or under 0), then the vertices other than the source
  // and the sink that do not send what they receive.
  const faultsOf = (flow) => {
    const over = [];
    edges.forEach(([, , c], i) => { if (flow[i] > c || flow[i] < 0) over.push(i); });
    const balance = new Map();
    edges.forEach(([t, h], i) => {
      balance.set(t, (balance.get(t) || 0) - flow[i]);
      balance.set(h, (balance.get(h) || 0) + flow[i]);
    });
    const unbalanced = [...balance].filter(([v, b]) => v !== source && v !== sink && b !== 0)
      .map(([v]) => v).sort((a, b) => a - b);
    return { over, unbalanced };
  };
  // Whether `path`, from the source, is an augmenting path of the flow:
  // each arc with residual capacity, to the sink, no vertex twice.
  const judgePath = (flow, path) => {
    if (path[0] !== source) return { right: false, reason: "A path starts at the source " + source + "." };
    for (let i = 1; i < path.length; i++) {
      if (path.indexOf(path[i]) < i)
        return { right: false, reason: path[i] + " is on the path twice." };
      if (roomOf(flow, path[i - 1], path[i]) <= 0)
        return { right: false, reason: "no arc with residual capacity runs from " + path[i - 1] +
                 " to " + path[i] + "." };
    }
    if (path[path.length - 1] !== sink)
      return { right: false, partial: true, reason: "the path has not reached the sink " + sink + "." };
    const amount = Math.min(...path.slice(1).map((v, i) => roomOf(flow, path[i], v)));
    return { right: true, amount, reason: "Along " + path.join(arrow) + " the flow can grow by " +
             amount + ", its least residual capacity." };
  };
  // The answer to "where is the flow wrong": an edge (its index) or a
  // vertex, with the reason.
  const judgeFault = (flow, answer) => {
    const { over, unbalanced } = faultsOf(flow);
    const sums = (v) => edges.reduce(([into, out], [t, h], i) =>
      [into + (h === v ? flow[i] : 0), out + (t === v ? flow[i] : 0)], [0, 0]);
    if (answer.edge !== undefined) {
      const [t, h, c] = edges[answer.edge];
      const f = flow[answer.edge];
      if (over.includes(answer.edge))
        return { right: true, reason: "Right: " + t + arrow + h + " carries " + f + ", more than " +
                 "its capacity " + c + "." };
      return { right: false, reason: t + arrow + h + " carries " + f + " of its " + c + ", which " +
               "it can." };
    }
    const v = answer.vertex;
    const [into, out] = sums(v);
    if (unbalanced.includes(v))
      return { right: true, reason: "Right: " + v + " receives " + into + " and sends " + out + "." };
    if (v === source || v === sink)
      return { right: false, reason: "the " + (v === source ? "source sends" : "sink receives") +
               " the flow: only the other vertices must send what they receive." };
    return { right: false, reason: v + " receives " + into + " and sends " + out + ", as it " +
             "should." };
  };

  // A flow with faults made from `flow`, a maximum flow, by a seed: "over"
  // sends one unit more along a path of edges that carry flow from the
  // source to the sink, through a saturated one, which runs over its
  // capacity while every vertex still sends what it receives; "unbalanced"
  // takes a unit off an edge from the source, so that its head sends more
  // than it receives; "short" takes a unit off such a path, which leaves a
  // flow, but not a maximum one. The path runs along the trees of fewest
  // carrying edges out of the source and into the sink, each vertex's
  // edges in order. Null where the flow has no such edge.
  const faultyFlow = (flow, kind, seed) => {
    let state = seed >>> 0;
    const pick = (n) => { state = (Math.imul(state, 1103515245) + 12345) >>> 0; return state % n; };
    // The edge that reaches each vertex from `root`, breadth first along
    // carrying edges, forward (out of the source) or back (into the sink).
    const tree = (root, forward) => {
      const byEnd = new Map();
      edges.forEach(([t, h], i) => {
        const end = forward ? t : h;
        if (!byEnd.has(end)) byEnd.set(end, []);
        byEnd.get(end).push(i);
      });
      const reached = new Map([[root, -1]]);
      for (let queue = [root], at = 0; at < queue.length; at++) {
        for (const i of byEnd.get(queue[at]) || []) {
          const next = edges[i][forward ? 1 : 0];
          if (flow[i] > 0 && !reached.has(next)) { reached.set(next, i); queue.push(next); }
        }
      }
      return reached;
    };
    // The edges from v to `root` along its tree, a step to each edge's tail
    // (back to the source) or its head (on to the sink).
    const along = (v, root, forward) => {
      const reached = tree(root, forward);
      if (!reached.has(v)) return null;
      const path = [];
      for (let w = v; w !== root; w = edges[reached.get(w)][forward ? 0 : 1])
        path.push(reached.get(w));
      return forward ? path.reverse() : path;
    };
    const through = (i) => {
      const [t, h] = edges[i];
      const before = t === source ? [] : along(t, source, true);
      const after = h === sink ? [] : along(h, sink, false);
      return before && after && !before.some((e) => after.includes(e))
        ? [...before, i, ...after] : null;
    };
    const candidates = edges.map((e, i) => i).filter((i) => flow[i] > 0 &&
      (kind === "over" ? flow[i] === edges[i][2]
        : kind === "unbalanced" ? edges[i][0] === source && edges[i][1] !== sink
          : edges[i][0] === source));
    if (!candidates.length) return null;
    const chosen = candidates[pick(candidates.length)];
    const next = flow.slice();
    if (kind === "unbalanced") {
      next[chosen] -= 1;
      return next;
    }
    const path = through(chosen);
    if (!path) return null;
    for (const i of path) next[i] += kind === "over" ? 1 : -1;
    return next;
  };
  // The kinds of fault, taken in turn.
  const faultKinds = ["over", "unbalanced", "short"];
  // The fault of the practice question at `place` (from 1) among a rule's
  // faults: its kind the place's turn, or the next that the flow has, its
  // seed the place, so that --check-score makes it again.
  const faultOfPlace = (flow, place) => {
    for (let i = 0; i < faultKinds.length; i++) {
      const made = faultyFlow(flow, faultKinds[(place - 1 + i) % faultKinds.length],
                              edges.length + place);
      if (made) return made;
    }
    return null;
  };

  // The residual capacities after an augmentation along `path` (its
  // vertices), with the flow after it: each arc of the path and its
  // reverse, the answer to each, with the reason it is so.
  const residualQuestions = (flow, path) => {
    const asked = [];
    path.slice(1).forEach((b, i) => {
      const a = path[i];
      asked.push({ from: a, to: b, reverse: false }, { from: b, to: a, reverse: true });
    });
    return asked.map((arc) => {
      const { from, to } = arc;
      const room = roomOf(flow, from, to);
      const parts = [];
      edges.forEach(([t, h, c], i) => {
        if (t === from && h === to)
          parts.push("its capacity " + c + " less the " + flow[i] + " it carries");
        if (t === to && h === from && flow[i] > 0)
          parts.push("the " + flow[i] + " unit" + (flow[i] === 1 ? "" : "s") + " now on " + to +
                     arrow + from + " can be sent back");
      });
      return { ...arc, room, why: named(parts) || "no edge joins them" };
    });
  };
  // The answers typed (one for each question), each judged; a wrong one
  // is named with what it should be.
  const judgeResidual = (questions, typed) => questions.map((q, i) => {
    const text = String(typed[i] === undefined ? "" : typed[i]).trim();
    const right = /^\d+$/.test(text) && Number(text) === q.room;
    const arc = (q.reverse ? "the reverse arc " : "the arc ") + q.from + arrow + q.to;
    return { right, reason: right ? "" : arc + " should be " + q.room + ": " + q.why + "." };
  });

  return { valueOf, roomOf, judgeCut, faultsOf, judgePath, judgeFault, faultyFlow, faultKinds,
           faultOfPlace, residualQuestions, judgeResidual };
}

module.exports = { proofModel };
