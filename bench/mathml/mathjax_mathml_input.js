// Times mathjax-full's MathML input: parsing a MathML document into its
// internal tree (the input jax's compile step), COUNT times after a warm-up.
// Prints the processor time per document in nanoseconds (processor time, so
// that a busy machine does not count against either side).
//   node mathjax_mathml_input.js NODE_MODULES FILE COUNT
const fs = require('fs');
const [dir, file, countText] = process.argv.slice(2);
const need = (name) => require(require.resolve(name, { paths: [dir] }));
const { mathjax } = need('mathjax-full/js/mathjax.js');
const { MathML } = need('mathjax-full/js/input/mathml.js');
const { liteAdaptor } = need('mathjax-full/js/adaptors/liteAdaptor.js');
const { RegisterHTMLHandler } = need('mathjax-full/js/handlers/html.js');
const { STATE } = need('mathjax-full/js/core/MathItem.js');

const text = fs.readFileSync(file, 'utf8');
const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const doc = mathjax.document('', { InputJax: new MathML() });
const convert = () => doc.convert(text, { display: true, end: STATE.COMPILED });
const count = Number(countText);
for (let i = 0; i < Math.min(count, 500); i++) convert();
const start = process.cpuUsage();
for (let i = 0; i < count; i++) convert();
const used = process.cpuUsage(start);
const ns = ((used.user + used.system) * 1000) / count;
const tree = convert();
process.stdout.write(`${ns} ${tree.kind}\n`);
