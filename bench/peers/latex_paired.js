// The peers' side of the paired race (latex_paired.sh): a server that keeps
// the engines of latex_engines.js warm between the slices it is asked to
// time.  Started with the corpora (JSON arrays of LaTeX formulas), it reads
// one command a line on its standard input and answers one line:
//   warm ENGINE CORPUS MS   converts the corpus for MS milliseconds;
//                           answers the nanoseconds a pass over the corpus
//                           took in the second half of that time and the
//                           number of formulas the engine refused
//   ENGINE CORPUS ROUNDS    converts the corpus ROUNDS times; answers the
//                           wall-clock and the process processor
//                           nanoseconds (every thread of node) per formula
// and "error TEXT" when it cannot.  Between commands it waits on the pipe,
// so the core it shares with the caller is the caller's alone.
//   node latex_paired.js NODE_MODULES CORPUS_FILE...
const fs = require('fs');
const readline = require('readline');
const [dir, ...files] = process.argv.slice(2);
const engines = require('./latex_engines.js')(dir);
const corpora = files.map((file) => JSON.parse(fs.readFileSync(file, 'utf8')));
const made = new Map();

function engine(name) {
  if (!Object.prototype.hasOwnProperty.call(engines, name)) throw new Error(`no engine ${name}`);
  if (!made.has(name)) made.set(name, engines[name]());
  return made.get(name);
}

function corpus(text) {
  const index = Number(text);
  if (!Number.isInteger(index) || index < 0 || index >= corpora.length) throw new Error(`no corpus ${text}`);
  return corpora[index];
}

function pass(convert, formulas) {
  for (const tex of formulas) {
    try { convert(tex); } catch (e) { /* refusals are counted by warm */ }
  }
}

function answer(words) {
  if (words[0] === 'warm' && words.length === 4) {
    const convert = engine(words[1]);
    const formulas = corpus(words[2]);
    let refused = 0;
    for (const tex of formulas) {
      try { convert(tex); } catch (e) { refused++; }
    }
    const ms = Math.max(0, Number(words[3]) || 0);
    const start = process.hrtime.bigint();
    const half = start + BigInt(Math.round(ms / 2)) * 1000000n;
    const end = start + BigInt(Math.round(ms)) * 1000000n;
    let passes = 0;
    let halfAt = 0n;
    for (let now = start; now < end || passes === 0; now = process.hrtime.bigint()) {
      if (halfAt === 0n && now >= half) { halfAt = now; passes = 0; }
      pass(convert, formulas);
      passes++;
    }
    const from = halfAt === 0n ? start : halfAt;
    return `${Number(process.hrtime.bigint() - from) / passes} ${refused}`;
  }
  if (words.length === 3) {
    const convert = engine(words[0]);
    const formulas = corpus(words[1]);
    const rounds = Math.max(1, Math.floor(Number(words[2]) || 1));
    const cpuStart = process.cpuUsage();
    const wallStart = process.hrtime.bigint();
    for (let r = 0; r < rounds; r++) pass(convert, formulas);
    const wall = Number(process.hrtime.bigint() - wallStart);
    const cpu = process.cpuUsage(cpuStart);
    const n = rounds * formulas.length;
    return `${wall / n} ${((cpu.user + cpu.system) * 1000) / n}`;
  }
  throw new Error('unknown command');
}

readline.createInterface({ input: process.stdin, terminal: false }).on('line', (line) => {
  let reply;
  try {
    reply = answer(line.trim().split(/\s+/));
  } catch (e) {
    reply = `error ${String(e.message || e).replace(/\s+/g, ' ')}`;
  }
  process.stdout.write(reply + '\n');
});
