"use strict";
// The data of the step-by-step page that the program (MAXFLOW) writes of a
// network file, with the options given (an algorithm), for the page's Node
// tests.
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const pageData = (network, options = []) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "maxflow-page-"));
  const page = path.join(folder, "page.html");
  execFileSync(process.env.MAXFLOW, ["--no-trace", ...options, "--steps=" + page, network],
               { env: { PATH: "/nonexistent" } });
  const html = fs.readFileSync(page, "utf8");
  fs.rmSync(folder, { recursive: true });
  return JSON.parse(/id="steps">([\s\S]*?)<\/script>/.exec(html)[1]);
};

module.exports = { pageData };
