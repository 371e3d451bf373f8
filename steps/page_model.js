"use strict";
// The step-by-step page's model: the run as its data holds it, and the
// rules that every view and question follows, with nothing of the page
// itself, so that they can be tested on their own (node --test).
//
// Positions are { n, k }: frame n, or take k (from 1) of the search that
// runs after frame n.
function pageModel(data) {
  const count = data.frames.length;
  const lastFrame = count + 1;
  const unlimited = 2147483647;
  const amountText = (v) => (v === unlimited ? "\u221e" : String(v));
  const val = (v) => "val " + amountText(v);
  const arrow = " \u2192 ";
  const ordinal = (n) => {
    const tens = n % 100, units = n % 10;
    const suffix = tens >= 11 && tens <= 13 ? "th" : ["th", "st", "nd", "rd"][units] || "th";
    return n + suffix;
  };
  const listed = (items) => items.slice(0, -1).join(", ") + " and " + items[items.length - 1];

  // The flows after n augmentations: each frame gives the new flow of the
  // edges it changed.
  // After the last augmentation, at the cut, the run's final flow: the
  // same for an augmenting rule, the only one of push-relabel.
  const changesAfter = (n) => data.frames.slice(0, n).concat(n > count ? [data.final] : []);
  const flowsAfter = (n) => {
    const flow = data.edges.map(() => 0);
    for (const frame of changesAfter(n))
      for (const [edge, value] of frame.flows) flow[edge] = value;
    return flow;
  };

  // The residual capacities after n augmentations, by "a b": before any
  // flow those of every edge's pair, then what each step left. The last
  // is kept for the step's other readers; nobody changes it.
  let residualsFor = null;
  const residualsAfter = (n) => {
    if (residualsFor && residualsFor.n === n) return residualsFor.residual;
    const residual = new Map();
    data.edges.forEach(([t, h], i) => {
      residual.set(t + " " + h, data.residual0[i][0]);
      residual.set(h + " " + t, data.residual0[i][1]);
    });
    for (const frame of changesAfter(n))
      for (const [a, b, forward, backward] of frame.residuals) {
        residual.set(a + " " + b, forward);
        residual.set(b + " " + a, backward);
      }
    residualsFor = { n, residual };
    return residual;
  };

  // The search that runs after frame n, and its takes (null where the page
  // had no room for them).
  const searchAfter = (n) => (n < count ? data.frames[n] : n === count ? data.last : null);
  const takesAfter = (n) => (searchAfter(n) ? searchAfter(n).takes : null);
  const takeCount = (n) => (visitRule ? (visitsAfter(n) || []).length :
    takesAfter(n) ? takesAfter(n).length : 0);

  // The searches of the shortest and the depth-first rules, take by take,
  // made again from the residual network by the rules' ties (neighbours by
  // head, lowest first): the shortest takes the vertex that has waited
  // longest and reaches each neighbour with room not reached yet; the
  // depth-first goes on from the last vertex along the first arc with room
  // to a vertex not visited, and backs up from one with none. Each take
  // has its vertex, the vertices it reached, those waiting after it (the
  // queue; the stack, the path so far), the vertices backed up from before
  // it, each reached vertex's dad, and whether it reached the sink. Given
  // only where it takes the vertices the program's search took, in order.
  const visitRule = ["queue", "stack"].includes(data.rule.search);
  let neighbours = null;
  const neighboursOf = (v) => {
    if (!neighbours) {
      neighbours = new Map();
      const add = (a, b) => {
        if (!neighbours.has(a)) neighbours.set(a, new Set());
        neighbours.get(a).add(b);
      };
      data.edges.forEach(([t, h]) => { add(t, h); add(h, t); });
      for (const [a, set] of neighbours) neighbours.set(a, [...set].sort((x, y) => x - y));
    }
    return neighbours.get(v) || [];
  };
  const breadthFirst = (room) => {
    const reached = new Set([data.source]), dads = new Map(), waiting = [data.source], takes = [];
    while (waiting.length) {
      const v = waiting.shift();
      const take = { vertex: v, joined: [], backed: [], found: false };
      for (const u of neighboursOf(v)) {
        if (reached.has(u) || !(room(v, u) > 0)) continue;
        reached.add(u);
        dads.set(u, v);
        take.joined.push(u);
        if (u === data.sink) { take.found = true; break; }
        waiting.push(u);
      }
      takes.push({ ...take, waiting: waiting.slice(), dads: new Map(dads) });
      if (take.found) break;
    }
    return takes;
  };
  const depthFirst = (room) => {
    const visited = new Set([data.source]), dads = new Map(), path = [data.source];
    const takes = [{ vertex: data.source, joined: [], backed: [], found: false,
                     waiting: path.slice(), dads: new Map() }];
    let backed = [];
    while (path.length) {
      const v = path[path.length - 1];
      const u = neighboursOf(v).find((w) => !visited.has(w) && room(v, w) > 0);
      if (u === undefined) { backed.push(path.pop()); continue; }
      visited.add(u);
      dads.set(u, v);
      const last = takes[takes.length - 1];
      if (u === data.sink) {
        // Reached from v, after backing up from the vertices since the last
        // take, which the last take says.
        Object.assign(last, { found: true, from: v, backedAfter: backed, dads: new Map(dads) });
        break;
      }
      // Reached from the vertex last taken, or, after backing up, from one
      // taken before it, whose take has passed.
      if (v === last.vertex) last.joined.push(u);
      path.push(u);
      takes.push({ vertex: u, joined: [], backed, found: false, waiting: path.slice(),
                   dads: new Map(dads) });
      backed = [];
    }
    return takes;
  };
  let visitsFor = null;
  const visitsAfter = (n) => {
    if (!visitRule) return null;
    if (visitsFor && visitsFor.n === n) return visitsFor.takes;
    const search = searchAfter(n);
    let takes = null;
    if (search && search.taken && search.taken.length) {
      const residual = residualsAfter(n);
      const room = (a, b) => residual.get(a + " " + b) || 0;
      takes = (data.rule.search === "queue" ? breadthFirst : depthFirst)(room);
      const same = takes.length === search.taken.length &&
        takes.every((take, i) => take.vertex === search.taken[i]);
      if (!same) takes = null;
    }
    visitsFor = { n, takes };
    return takes;
  };
  // What take k of the search after frame n did, in words.
  const visitCaption = (n, k) => {
    const takes = visitsAfter(n);
    const take = takes[k - 1];
    const named = (items) => (items.length === 1 ? String(items[0]) : listed(items));
    const reached = take.joined.length ? named(take.joined) : "";
    const head = "Take " + k + " of the search after frame " + n + ": ";
    const backs = (vertices) => "it backs up from " + named(vertices) + ", which lead" +
      (vertices.length === 1 ? "s" : "") + " nowhere new";
    const back = take.backed.length ? backs(take.backed) + "; " : "";
    if (data.rule.search === "queue") {
      return head + take.vertex + " leaves the queue" +
        (reached ? " and reaches " + reached : ", and reaches no vertex not reached before") +
        (take.found ? ": the sink is reached, along " + pathTo(take, data.sink).join(" ") + "."
          : ". The queue: " + (take.waiting.join(" ") || "empty") + ".");
    }
    const sinkReached = !take.found ? "" : take.backedAfter.length
      ? "; then " + backs(take.backedAfter) + ", and goes on from " + take.from + " to the sink"
      : ", and on to the sink";
    return head + back + (k === 1 ? "the search starts at the source " + take.vertex
      : "it goes on to " + take.vertex + " from " + take.dads.get(take.vertex)) +
      (take.found ? sinkReached + ": the path is " + pathTo(take, data.sink).join(" ") + "."
        : ". The stack, the path so far: " + take.waiting.join(" ") + ".");
  };
  // The answer v to "which vertex does the search take next?" before take
  // k of the search after frame n, by the shortest or the depth-first rule,
  // with the reason of a wrong one.
  const judgeVisit = (n, k, v) => {
    const takes = visitsAfter(n);
    const take = takes[k - 1], before = takes[k - 2];
    const wanted = take.vertex;
    if (v === wanted) return { right: true, wanted };
    const taken = new Set(takes.slice(0, k - 1).map((t) => t.vertex));
    let reason;
    if (data.rule.search === "queue") {
      const queue = before.waiting;
      if (taken.has(v)) reason = v + " has left the queue already.";
      else if (!queue.includes(v))
        reason = v + " is not in the queue: no vertex taken so far has reached it along an arc " +
          "with room.";
      else reason = v + " is in the queue, but " + wanted + " has waited longer: the queue is " +
        queue.join(" ") + ", and the vertex first in it leaves first.";
    } else {
      const from = take.dads.get(wanted);
      const backed = take.backed.length ? ", after backing up from " + take.backed.join(" ") +
        ", which lead" + (take.backed.length === 1 ? "s" : "") + " nowhere new," : "";
      if (taken.has(v)) reason = v + " is visited already.";
      else reason = "the search goes on from " + from + backed + " along its first arc, by " +
        "head, with room to a vertex not visited: that is to " + wanted + ".";
    }
    return { right: false, wanted, reason };
  };
  const pathTo = (take, v) => {
    const path = [v];
    while (path[0] !== data.source) path.unshift(take.dads.get(path[0]));
    return path;
  };
  const totalAfter = (n) => data.frames.slice(0, n).reduce((sum, f) => sum + f.amount, 0);

  // What augmentation n cancelled of the flow on the edges its path ran
  // against, in words.
  const cancelled = (n) => {
    const before = flowsAfter(n - 1), after = flowsAfter(n);
    return data.frames[n - 1].steps.filter(([, forward]) => !forward).map(([edge]) => {
      const [t, h] = data.edges[edge];
      return h + arrow + t + " cancels " + (before[edge] - after[edge]) + " of the flow on " +
        t + arrow + h + ".";
    });
  };

  // The search after frame n as it stands after take k: its vals, dads,
  // tree and the order of its takes, and what take k did, with the vals
  // it raised as they were before.
  const replay = (n, k) => {
    const takes = takesAfter(n);
    const vals = new Map([[takes[0][0], unlimited]]), dads = new Map();
    const tree = new Set(), places = new Map();
    let raised = [];
    takes.slice(0, k).forEach(([v, offers], t) => {
      tree.add(v);
      places.set(v, t + 1);
      raised = [];
      for (let i = 0; i < offers.length; i += 2) {
        raised.push([offers[i], vals.get(offers[i]) || 0, offers[i + 1]]);
        vals.set(offers[i], offers[i + 1]);
        dads.set(offers[i], v);
      }
    });
    const [taken, , choices] = takes[k - 1];
    return { vals, dads, tree, places, taken, raised, choices,
             next: choices.length ? choices[choices.length - 1] : 0 };
  };

  // The vertices outside the tree with the largest val, lowest first.
  const widestOutside = (step) => {
    let best = 0, widest = [];
    for (const [v, value] of [...step.vals].sort((a, b) => a[0] - b[0])) {
      if (step.tree.has(v) || value <= 0) continue;
      if (value > best) { best = value; widest = [v]; }
      else if (value === best) widest.push(v);
    }
    return widest;
  };

  // The pass of a take as the trace has it: each raised val, then each new
  // choice, in the order of the vertices; without the choices where they
  // are the answer to a question.
  const passLines = (step, withoutChoices = false) => {
    const lines = [];
    let c = 0;
    for (const [i, , value] of step.raised) {
      while (c < step.choices.length && step.choices[c] < i)
        lines.push("New max is now " + step.choices[c++]);
      lines.push("val[" + i + "] = " + value + " dad[" + i + "] = " + step.taken);
      if (step.choices[c] === i) lines.push("New max is now " + step.choices[c++]);
    }
    while (c < step.choices.length) lines.push("New max is now " + step.choices[c++]);
    return withoutChoices ? lines.filter((line) => !line.startsWith("New max")) : lines;
  };

  // Take k's caption; with `hideNext` it stops before the next choice,
  // which a question asks for.
  const takeCaption = (k, step, residual, hideNext) => {
    const limit = step.vals.get(step.taken);
    const offers = step.raised.map(([i, before, value]) =>
      "min(" + amountText(limit) + ", " + residual.get(step.taken + " " + i) + ") = " + value +
      " to " + i + ", which raises val[" + i + "] from " + before + " to " + value);
    const text = "Take " + k + ": vertex " + step.taken + " (" + val(limit) + "). " +
      (offers.length ? "It offers " + offers.join("; ") + ". " : "It raises no val. ");
    if (hideNext) return text.trim();
    if (step.next === 0) {
      return text + "No vertex outside the tree has a val: the sink cannot be reached, and " +
        "the tree is the source side of a minimum cut.";
    }
    const widest = widestOutside(step);
    const tie = widest.length > 1
      ? " (" + listed(widest) + (widest.length > 2 ? " all" : " both") + " have " +
        val(step.vals.get(step.next)) + ": the lowest number goes first)" : "";
    if (step.next === data.sink)
      return text + "Next: " + step.next + ", the sink, the widest outside the tree" + tie +
        ": the search has reached it with " + val(step.vals.get(step.next)) + ".";
    return text + "Next: " + step.next + ", the widest outside the tree" + tie + ".";
  };

  // The step after and before a position: through the takes of each
  // search while the searches are open.
  const after = ({ n, k }, searchesOpen) =>
    searchesOpen && k < takeCount(n) ? { n, k: k + 1 } : { n: n + 1, k: 0 };
  const before = ({ n, k }, searchesOpen) => {
    if (k > 0) return { n, k: k - 1 };
    if (searchesOpen && n > 0 && takeCount(n - 1)) return { n: n - 1, k: takeCount(n - 1) };
    return { n: n - 1, k: 0 };
  };

  // The answers to the questions, each with its reason when it is wrong.
  // The residual capacity of the path's step i before its augmentation.
  const roomOfStep = (frame, i) => frame.residuals[i][2] + frame.amount;
  // The next vertex of the path chosen so far, of augmentation `frame`,
  // on the residual network before it.
  const judgeVertexOfPath = (frame, chosen, residual, v) => {
    const from = chosen[chosen.length - 1];
    if (v === frame.path[chosen.length]) return { right: true };
    const room = residual.get(from + " " + v) || 0;
    let reason;
    if (chosen.includes(v)) reason = v + " is on the path already.";
    else if (room <= 0) reason = "no arc with residual capacity runs from " + from + " to " + v + ".";
    else if (frame.path.includes(v)) reason = v + " is on the path, but later.";
    else if (data.rule.phases === "scaling") {
      const { delta } = phaseOf(data.frames.indexOf(frame) + 1);
      reason = room < delta ? from + arrow + v + " has " + room + " left, under the phase's " +
        "delta " + delta + ": the phase uses only arcs of " + delta + " or more."
        : "of the arcs of " + delta + " or more, the breadth-first search reaches the sink " +
          "another way: in the fewest arcs, each vertex from the first one taken that offers it, " +
          "neighbours lowest first.";
    } else if (data.rule.phases === "levels") {
      const { levels } = phaseOf(data.frames.indexOf(frame) + 1);
      const level = (u) => (levels[u] >= 0 ? "at level " + levels[u] : "at no level");
      reason = levels[v] !== levels[from] + 1
        ? v + " is " + level(v) + ", " + from + " " + level(from) + ": the path must go up one " +
          "level at a time."
        : from + " keeps to its current arc, the first by head with room one level up that " +
          "has not led to a dead end in this phase: that is not to " + v + ".";
    } else if (room < frame.amount)
      reason = from + arrow + v + " has only " + room + " left: a path through it is narrower.";
    else reason = "the search reaches the sink another way: it takes the widest vertex first, " +
      "and a tie goes to the lowest number.";
    return { right: false, reason };
  };
  // The arc from a to b as the bottleneck of the frame's path.
  const judgeBottleneck = (frame, a, b) => {
    const i = frame.path.findIndex((v, j) => v === a && frame.path[j + 1] === b);
    if (i >= 0 && frame.steps[i][2] === 1) return { right: true, room: roomOfStep(frame, i) };
    return { right: false, reason: i < 0 ? a + arrow + b + " is not on the path."
      : a + arrow + b + " has " + roomOfStep(frame, i) + " left, and the path has an arc with " +
        "less: the bottleneck has the least residual capacity." };
  };
  // The amount typed for the frame's path; not a whole number is no answer.
  const judgeAmount = (frame, typed) => {
    const text = String(typed).trim();
    if (!/^\d+$/.test(text)) {
      return { answer: false,
               reason: "Type the amount as a whole number: how much the path's bottleneck can take." };
    }
    const given = Number(text);
    if (given === frame.amount) return { answer: true, right: true };
    return { answer: true, right: false, reason: given > frame.amount
      ? given + " is more than the bottleneck can take."
      : "every arc of the path can take more than " + given +
        "; the path carries as much as its bottleneck can." };
  };
  // The vertex that take k of the search after frame n takes, given
  // `step`, the search after take k - 1.
  const judgeTake = (n, k, step, v) => {
    const wanted = takesAfter(n)[k - 1][0];
    const value = (u) => step.vals.get(u) || 0;
    if (v === wanted) return { right: true, wanted };
    let reason;
    if (step.tree.has(v)) reason = v + " is in the tree already.";
    else if (value(v) === 0) reason = v + " has no val yet: nothing in the tree has offered it any.";
    else if (value(v) < value(wanted))
      reason = v + " has " + val(value(v)) + ", but " + wanted + " has " + val(value(wanted)) +
        ": the search takes the widest.";
    else reason = v + " and " + wanted + " both have " + val(value(v)) +
      ": a tie goes to the lower number.";
    return { right: false, wanted, reason };
  };

  // The phase of augmentation n, for the rules that work in phases: the
  // last to begin before it, with its delta (capacity scaling) or the level
  // of each vertex, -1 where it has none (Dinic); null for another rule,
  // for the network (n = 0) and the cut, or where the page had no room.
  const phaseOf = (n) => {
    if (!data.rule.phases || !data.phases || n < 1 || n > count)
      return null;
    let number = 0;
    data.phases.forEach(([first], i) => { if (first < n) number = i + 1; });
    if (number === 0) return null;
    const [, delta, levels] = data.phases[number - 1];
    return { number, delta, levels };
  };
  // The edges of which neither arc is one that augmentation n's phase may
  // use, given the residual network before it: an arc of residual delta or
  // more (scaling), an arc with room that goes up one level (Dinic).
  const outsideOfPhase = (n) => {
    const phase = phaseOf(n);
    if (!phase) return new Set();
    const residual = residualsAfter(n - 1);
    const usable = (a, b) => {
      const room = residual.get(a + " " + b) || 0;
      return data.rule.phases === "scaling" ? room >= phase.delta
        : room > 0 && phase.levels[a] >= 0 && phase.levels[b] === phase.levels[a] + 1;
    };
    const outside = new Set();
    data.edges.forEach(([t, h], i) => { if (!usable(t, h) && !usable(h, t)) outside.add(i); });
    return outside;
  };
  // Dinic's current arcs as augmentation n's search found its path. In a
  // phase each vertex keeps its current arc: the first, by head, not yet
  // found to have no room or to lead nowhere up the level graph; a search
  // backing up from a vertex moves its predecessor's arc on. Replayed from
  // the phase's first augmentation, and given only where each search finds
  // the program's path: by each vertex a search has been at in the phase,
  // its current arc's head, null where its arcs have run out, with the
  // vertices augmentation n's search backed up from.
  let currentFor = null;
  const currentArcsAt = (n) => {
    const phase = data.rule.phases === "levels" && phaseOf(n);
    if (!phase) return null;
    if (currentFor && currentFor.n === n) return currentFor.arcs;
    const { levels } = phase;
    const first = data.phases[phase.number - 1][0] + 1;
    const residual = new Map(residualsAfter(first - 1));
    const up = (v, w) => (residual.get(v + " " + w) || 0) > 0 && levels[w] === levels[v] + 1;
    const place = new Map();
    let backed = [], found = true;
    for (let m = first; m <= n && found; m++) {
      const path = [data.source];
      backed = [];
      found = false;
      while (path.length && !found) {
        const v = path[path.length - 1], heads = neighboursOf(v);
        let i = place.get(v) || 0;
        while (i < heads.length && !up(v, heads[i])) i++;
        place.set(v, i);
        if (i < heads.length) {
          path.push(heads[i]);
          found = heads[i] === data.sink;
          continue;
        }
        backed.push(path.pop());
        if (path.length) place.set(path[path.length - 1], place.get(path[path.length - 1]) + 1);
      }
      const frame = data.frames[m - 1];
      found = found && path.join(" ") === frame.path.join(" ");
      for (const [a, b, forward, backward] of m < n ? frame.residuals : []) {
        residual.set(a + " " + b, forward);
        residual.set(b + " " + a, backward);
      }
    }
    const heads = new Map([...place].map(([v, i]) => [v, neighboursOf(v)[i] ?? null]));
    currentFor = { n, arcs: found ? { heads, backed } : null };
    return currentFor.arcs;
  };
  // What the caption adds of Dinic's current arcs at augmentation n.
  const currentArcsText = (n) => {
    const arcs = currentArcsAt(n);
    if (!arcs) return "";
    const path = new Set(data.frames[n - 1].path);
    const others = [...arcs.heads].filter(([v, w]) => w !== null && !path.has(v))
      .map(([v, w]) => v + arrow + w);
    const dead = [...arcs.heads].filter(([, w]) => w === null).map(([v]) => v);
    return " The path runs along its vertices' current arcs" +
      (others.length ? "; the other current arcs, dotted green: " + others.join(", ") : "") +
      (dead.length ? "; dead ends for the rest of the phase: " + dead.join(" ") : "") +
      (arcs.backed.length ? "; this search backed up from " + arcs.backed.join(" ") : "") + ".";
  };
  // Push-relabel's heights and excesses after step n, by vertex: from the
  // start (the source at the number of vertices, the others at 0), each
  // push moving excess, each relabel, global relabel and gap setting
  // heights; with the step that last made each vertex active, and that of
  // the last global relabel. The last is kept, so that stepping forward
  // goes on from it.
  let operated = null;
  const operatedAfter = (n) => {
    if (!operated || operated.n > n) {
      const heights = Array.from({ length: data.vertices + 1 }, (_, v) =>
        (v === data.source ? data.vertices : 0));
      operated = { n: 0, heights, excess: heights.map(() => 0), activated: heights.map(() => 0),
                   global: 0 };
    }
    const { heights, excess, activated } = operated;
    data.frames.slice(operated.n, n).forEach(({ operation }, i) => {
      const [kind, a, b, amount] = operation;
      if (kind === "p") {
        if (excess[b] <= 0 && excess[b] + amount > 0) activated[b] = operated.n + i + 1;
        excess[a] -= amount;
        excess[b] += amount;
      } else if (kind === "r") heights[a] = b;
      else if (kind === "h") {
        a.forEach((height, v) => { heights[v + 1] = height; });
        operated.global = operated.n + i + 1;
      } else if (kind === "g") for (const v of operation[3]) heights[v] = b;
    });
    operated.n = n;
    return { heights: heights.slice(), excess: excess.slice(), activated: activated.slice(),
             global: operated.global };
  };
  // What push-relabel's step n did, in words.
  const operationText = (n) => {
    const frame = data.frames[n - 1];
    const [kind, a, b, amount, left] = frame.operation;
    const said = {
      p: () => "push " + amount + " from " + a + " to " + b + ", whose excess is now " + left +
        (frame.steps[0][2] ? "; the arc has no room left" : "") + ". The sink holds " +
        totalAfter(n) + ".",
      r: () => "relabel " + a + " to height " + b + ", one above the lowest vertex it has room " +
        "to push to.",
      h: () => "global relabel: every height is set again from the distances in the residual " +
        "network (" + a.join(" ") + ").",
      g: () => "no vertex is left at height " + a + ", so " + frame.operation[3].join(" ") +
        " go up to height " + b + ": the sink is out of their reach.",
    };
    // The second phase, which returns to the source the excess that cannot
    // reach the sink, begins after so many steps.
    const second = (data.phases || []).find(([, delta, levels]) => delta === 0 && !levels.length);
    const phase = !second || n <= second[0] ? "" : n === second[0] + 1
      ? " The second phase begins: the excess that cannot reach the sink goes back to the source."
      : " Second phase: the excess goes back to the source.";
    return "Step " + n + " of " + count + ": " + said[kind]() + phase;
  };

  // Whether augmentation n begins a phase of Dinic's, whose level graph a
  // question asks about; the vertex asked of: the path's last before the
  // sink, whose level the learner must work out the furthest.
  const levelAskedBefore = (n) => {
    const phase = phaseOf(n);
    if (data.rule.phases !== "levels" || !phase || (n > 1 && phaseOf(n - 1).number === phase.number))
      return null;
    const path = data.frames[n - 1].path;
    return path[Math.max(1, path.length - 2)];
  };
  // The answer `typed` to "what is the level of v" before augmentation n,
  // with the reason of a wrong one.
  const judgeLevel = (n, v, typed) => {
    const text = String(typed).trim();
    if (!/^\d+$/.test(text))
      return { answer: false, reason: "Type the level as a whole number: the fewest arcs with " +
               "room from the source to " + v + "." };
    const { levels } = phaseOf(n);
    const given = Number(text), level = levels[v];
    if (given === level) return { answer: true, right: true };
    const residual = residualsAfter(n - 1);
    const from = neighboursOf(v).find((u) => levels[u] === level - 1 &&
                                             (residual.get(u + " " + v) || 0) > 0);
    return { answer: true, right: false, reason: given < level
      ? "no path of " + given + " arc" + (given === 1 ? "" : "s") + " with room reaches " + v +
        " from the source."
      : v + " is reached in fewer arcs: from " + from + ", which is at level " + (level - 1) + "." };
  };

  // Push-relabel's questions: before step n, which vertex it works on,
  // where a step begins to work on another vertex than the step before;
  // and, before a relabel, the new height.
  const vertexOfStep = (n) => {
    const op = n >= 1 && n <= count && data.frames[n - 1].operation;
    return op && (op[0] === "p" || op[0] === "r") ? op[1] : null;
  };
  const activeAskedBefore = (n) => {
    const v = vertexOfStep(n);
    return v !== null && v !== data.source && v !== vertexOfStep(n - 1);
  };
  // The answer v to "which vertex does push-relabel work on next" before
  // step n, with the reason of a wrong one: the highest active vertex
  // that can still reach the sink (below the number of vertices) goes
  // first, and of two at one height the one made active last (by number,
  // where neither has been since the last global relabel).
  const judgeActive = (n, v) => {
    const wanted = vertexOfStep(n);
    if (v === wanted) return { right: true, wanted };
    const { heights, excess, activated, global } = operatedAfter(n - 1);
    const below = (u) => heights[u] < data.vertices;
    let reason;
    if (v === data.source || v === data.sink)
      reason = "the source and the sink are never active: flow starts and ends there.";
    else if (excess[v] <= 0) reason = v + " holds no excess: it is not active.";
    else if (!below(v) && below(wanted))
      reason = v + " is at height " + heights[v] + ", the number of vertices or more: the sink " +
        "is out of its reach, and its excess waits until no vertex that can reach the sink is " +
        "active.";
    else if (heights[v] < heights[wanted])
      reason = v + " is active at height " + heights[v] + ", but " + wanted + " is at height " +
        heights[wanted] + ": the highest active vertex goes first.";
    else if (activated[v] <= global && activated[wanted] <= global)
      reason = v + " and " + wanted + " are both active at height " + heights[v] + ", neither " +
        "made active since the last global relabel, which lists a height's vertices by number: " +
        "the lower goes first.";
    else reason = v + " and " + wanted + " are both active at height " + heights[v] +
      ": of two at one height, the one made active last goes first.";
    return { right: false, wanted, reason };
  };
  // Before push n, out of a vertex other than the source (whose pushes
  // only start the run): which arc it pushes on.
  const pushAskedBefore = (n) => {
    const op = n >= 1 && n <= count && data.frames[n - 1].operation;
    return Boolean(op) && op[0] === "p" && op[1] !== data.source;
  };
  // The answer, the edge between a and b, to "which arc does v push on"
  // before push n: v's current arc, which stays the first by head with
  // room one height down, as an arc passed over gains room only from a
  // push into v, which leaves it going up, until v is relabelled.
  const judgePush = (n, a, b) => {
    const [, v, wanted] = data.frames[n - 1].operation;
    const w = a === v ? b : b === v ? a : null;
    if (w === wanted) return { right: true, wanted };
    const { heights } = operatedAfter(n - 1);
    const room = w === null ? 0 : residualsAfter(n - 1).get(v + " " + w) || 0;
    let reason;
    if (w === null) reason = "that arc does not leave " + v + ", which pushes along an arc out of it.";
    else if (room <= 0) reason = v + arrow + w + " has no room left.";
    else if (heights[w] !== heights[v] - 1)
      reason = v + " is at height " + heights[v] + " and " + w + " at " + heights[w] +
        ": a push goes down exactly one height.";
    else reason = v + arrow + w + " has room one height down too, but " + v + arrow + wanted +
      " comes first: " + v + " keeps to its current arc, the first by head with room one " +
      "height down.";
    return { right: false, wanted, reason };
  };
  // The answer `typed` to "what is v's new height" before relabel n.
  const judgeHeight = (n, typed) => {
    const [, v, height] = data.frames[n - 1].operation;
    const text = String(typed).trim();
    if (!/^\d+$/.test(text)) return { answer: false, reason: "Type the height as a whole number." };
    if (Number(text) === height) return { answer: true, right: true };
    const { heights } = operatedAfter(n - 1);
    const residual = residualsAfter(n - 1);
    const lowest = neighboursOf(v).filter((u) => (residual.get(v + " " + u) || 0) > 0)
      .reduce((low, u) => (low === null || heights[u] < heights[low] ? u : low), null);
    return { answer: true, right: false, reason: lowest === null
      ? v + " has room to no vertex." : "the lowest vertex " + v + " has room to push to is " +
        lowest + ", at height " + heights[lowest] + ": " + v + " goes one above it." };
  };

  // What the cut's caption adds of a run cut short: the frames held only
  // its first augmentations.
  const cutShortText = () => (data.augmentations > count
    ? " The run made " + data.augmentations + " augmentations; the page held the first " +
      count + ", and the last step shows the rest at once." : "");
  // What the caption adds of the phase of augmentation n.
  const phaseText = (n) => {
    const phase = phaseOf(n);
    if (!phase) return "";
    return data.rule.phases === "scaling"
      ? " Phase " + phase.number + ", delta " + phase.delta + ": the paths use only arcs of " +
        "residual capacity " + phase.delta + " or more; the others are faded."
      : " Blocking flow " + phase.number + ": each vertex shows its level in the level graph, " +
        "and a path goes up one level an arc; the arcs that do not are faded.";
  };

  // The kinds of question the exercise asks before the page shows
  // `next`, in the order asked: a take asks for its vertex; a push-relabel
  // step for its vertex where it turns to another, then for a push's arc
  // or a relabel's height; an augmentation for its path, its bottleneck
  // and its amount, after, as one of Dinic's phases begins, a vertex's
  // level.
  const questionsBefore = ({ n, k }) => {
    if (n > lastFrame) return [];
    if (k > 0) return k > 1 && k <= takeCount(n) && data.rule.asks.includes("take") ? ["take"] : [];
    if (n < 1 || n > count) return [];
    const step = data.frames[n - 1].operation;
    if (step) {
      return (activeAskedBefore(n) ? ["active"] : []).concat(
        step[0] === "r" ? ["height"] : pushAskedBefore(n) ? ["push"] : []);
    }
    return (levelAskedBefore(n) ? ["level"] : []).concat(
      data.rule.asks.includes("path") ? ["path", "bottleneck", "amount"] : []);
  };

  // How frame n looks, in the page's drawing and in the one beside it:
  // each edge's classes (a list) and label, each vertex's classes. The
  // network at 0, each augmentation's path (or push) and the flow after
  // it, and the cut at the end.
  const endOf = (v) => (v === data.source ? " source" : v === data.sink ? " sink" : "");
  const frameLooks = (n) => {
    const end = n > count;
    const flow = flowsAfter(n);
    const frame = n >= 1 && !end ? data.frames[n - 1] : null;
    const along = new Map(frame ? frame.steps.map(([e, forward, bottleneck]) =>
      [e, ["path", forward ? "along" : "cancels"].concat(bottleneck ? ["bottleneck"] : [])]) : []);
    const cut = new Set(end ? data.cutEdges : []);
    const side = new Set(end ? data.sourceSide : []);
    const onPath = new Set(frame ? frame.path : []);
    return {
      edges: data.edges.map(([, , c], e) => {
        const f = flow[e];
        const list = ["edge"];
        if (n > 0 && f === c) list.push("saturated");
        else if (n > 0 && f === 0) list.push("unused");
        if (along.has(e)) list.push(...along.get(e));
        if (cut.has(e)) list.push("cut");
        return [list, n > 0 ? f + "/" + c : "cap " + c];
      }),
      vertices: data.places.map((_, i) => "vertex" + endOf(i + 1) +
        (side.has(i + 1) ? " source-side" : "") + (onPath.has(i + 1) ? " on-path" : "")),
    };
  };

  return { count, lastFrame, unlimited, questionsBefore, frameLooks, amountText, val, arrow, ordinal, listed, flowsAfter,
           phaseOf, outsideOfPhase, phaseText, cutShortText, currentArcsAt, currentArcsText,
           operatedAfter, operationText, visitRule,
           visitsAfter, visitCaption, judgeVisit, levelAskedBefore, judgeLevel,
           activeAskedBefore, judgeActive, judgeHeight, pushAskedBefore, judgePush,
           residualsAfter, searchAfter, takesAfter, takeCount, totalAfter, cancelled, replay,
           widestOutside, passLines, takeCaption, after, before, roomOfStep, judgeVertexOfPath,
           judgeBottleneck, judgeAmount, judgeTake };
}

// A push-relabel run as frames, one for each operation its data holds (a
// push, a relabel, a global relabel, a gap), each with what it changed as
// an augmentation's frame has it, so that the page steps through them as
// through augmentations: the arc pushed on as the frame's path, the flows
// and residual capacities after it (the model gives each vertex's height
// and excess).
// Other runs, and a run whose operations the page had no room for, are
// given back as they are.
function playedRun(data) {
  if (data.rule.augments || !data.operations || data.frames.length) return data;
  const edgeOf = new Map(data.edges.map(([t, h], i) => [t + " " + h, i]));
  const residual = new Map();
  data.edges.forEach(([t, h], i) => {
    residual.set(t + " " + h, data.residual0[i][0]);
    residual.set(h + " " + t, data.residual0[i][1]);
  });
  const net = new Map();  // by "t h" of each edge: its net flow from t to h
  const frames = data.operations.map((operation) => {
    const frame = { operation, amount: 0, path: [], steps: [], flows: [], residuals: [] };
    const [kind] = operation;
    if (kind === "p") {
      const [, v, w, amount] = operation;
      const before = residual.get(v + " " + w) || 0;
      residual.set(v + " " + w, before - amount);
      residual.set(w + " " + v, (residual.get(w + " " + v) || 0) + amount);
      const along = edgeOf.get(v + " " + w), against = edgeOf.get(w + " " + v);
      for (const [edge, sign] of [[along, 1], [against, -1]]) {
        if (edge === undefined) continue;
        const key = data.edges[edge][0] + " " + data.edges[edge][1];
        net.set(key, (net.get(key) || 0) + sign * amount);
      }
      // The flow of each edge of the pair, as the pair's net flow leaves it.
      const pairNet = along !== undefined ? net.get(v + " " + w) : -net.get(w + " " + v);
      if (along !== undefined) frame.flows.push([along, Math.max(pairNet, 0)]);
      if (against !== undefined) frame.flows.push([against, Math.max(-pairNet, 0)]);
      frame.residuals.push([v, w, residual.get(v + " " + w), residual.get(w + " " + v)]);
      const forward = along !== undefined && (against === undefined || pairNet > 0);
      frame.steps.push([forward ? along : against, forward ? 1 : 0, before === amount ? 1 : 0]);
      frame.path = [v, w];
      if (w === data.sink) frame.amount = amount;
      if (v === data.sink) frame.amount = -amount;
    } else if (kind === "r") {
      frame.path = [operation[1]];
    }
    return frame;
  });
  return { ...data, frames };
}

// The lines of another rule's --trace, grouped by the frame they lead to:
// an augmenting rule's up to each "Flow augmented" line, push-relabel's one
// for each operation. Null where the groups are not one for each frame.
function traceByFrame(trace, data) {
  const ends = !data.rule.augments
    ? /^(Push |Relabel |Global relabel|Gap at height )/ : /^Flow augmented /;
  const groups = [];
  let group = [];
  for (const line of trace.split("\n")) {
    if (line === "") continue;
    group.push(line);
    if (ends.test(line)) { groups.push(group); group = []; }
  }
  return groups.length === data.frames.length ? groups : null;
}

module.exports = { pageModel, playedRun, traceByFrame };
