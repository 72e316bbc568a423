// The console page: plain HTML, CSS and script, served as it stands (nothing is fetched from elsewhere).

#include "services/DevConsole.h"

namespace lw::DevConsole {

// Returns the whole page, whose script talks to the /console routes. load() fetches the state and
// builds one table row per known key, with an empty box where the services file sets no value.
// Save and Clear post an edit, and after a success load() runs again, so the tables show what the
// file now holds. After a refusal the rows stay as typed and the server's reason appears. The
// routes, the "flags" and "settings" names and the JSON fields must match those in DevServer and
// DevConsole.
const std::string& Page() {
    // The raw literal ends at a closing parenthesis followed by HTML and a quote, so the page must
    // not contain that sequence. In the script, parseValue sends text it cannot convert as it
    // stands and leaves the refusal to the server: for an int key "2" goes out as the number 2,
    // while "abc" or an empty box goes out as a string and comes back with a reason. Event fields
    // and key names are put in through textContent, so markup inside them shows as plain text.
    static const std::string page = R"HTML(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Loopwarden live tuning</title>
<style>
  body { margin: 0; font: 15px/1.4 "DejaVu Sans", sans-serif; color: #F2F4F8;
         background: linear-gradient(#141A2E, #1F2A48) fixed; }
  header { padding: 16px 24px; border-bottom: 2px solid #3A4670; display: flex; gap: 16px; align-items: baseline; }
  h1 { font-size: 22px; margin: 0; } h2 { font-size: 17px; margin: 0 0 10px; }
  .sub { color: #C9CFDB; }
  main { display: grid; grid-template-columns: 1fr 1fr; gap: 18px; padding: 18px 24px; }
  section { background: rgba(39,48,77,.92); border: 2px solid #3A4670; border-radius: 14px; padding: 14px 16px; }
  table { width: 100%; border-collapse: collapse; }
  td { padding: 3px 4px; border-bottom: 1px solid #2E3960; }
  td.name { font-family: "DejaVu Sans Mono", monospace; font-size: 13px; }
  td.kind { color: #C9CFDB; font-size: 12px; width: 44px; }
  input[type=text] { width: 90px; background: #141A2E; color: #F2F4F8; border: 1px solid #3A4670;
                     border-radius: 6px; padding: 3px 6px; }
  button { background: #4FA3FF; color: #141A2E; border: 0; border-radius: 6px; padding: 4px 10px;
           font-weight: bold; cursor: pointer; }
  button.clear { background: #3A4670; color: #F2F4F8; }
  #message { min-height: 22px; padding: 4px 24px; font-weight: bold; }
  #message.ok { color: #5BD96B; } #message.bad { color: #F25C5C; }
  #events { height: 640px; overflow-y: auto; font-family: "DejaVu Sans Mono", monospace; font-size: 12px; }
  .event { border-bottom: 1px solid #2E3960; padding: 3px 0; }
  .event b { color: #FFB02E; } .backend { color: #4FA3FF; }
  .set { color: #5BD96B; }
</style>
</head>
<body>
<header><h1>Loopwarden live tuning</h1><span class="sub" id="file"></span></header>
<div id="message"></div>
<main>
  <div>
    <section><h2>Remote settings</h2><table id="settings"></table></section>
    <section style="margin-top:18px"><h2>Experiment flags</h2><table id="flags"></table></section>
  </div>
  <section><h2>Live events <span class="sub" id="count"></span></h2><div id="events"></div></section>
</main>
<script>
"use strict";
let state = null, after = 0, shown = 0;
const $ = (id) => document.getElementById(id);
function say(text, ok) { const m = $("message"); m.textContent = text; m.className = ok ? "ok" : "bad"; }
function parseValue(kind, text) {
  if (kind === "bool") return text.trim() === "true" ? true : text.trim() === "false" ? false : text;
  const n = Number(text.trim());
  return text.trim() === "" || Number.isNaN(n) ? text : n;
}
async function save(section, name, kind, remove) {
  const input = document.querySelector(`input[data-key="${section}/${name}"]`);
  const body = remove ? {section, name, remove: true} : {section, name, value: parseValue(kind, input.value)};
  const answer = await fetch("/console/edit", {method: "POST", headers: {"Content-Type": "application/json"},
                                               body: JSON.stringify(body)});
  const result = await answer.json();
  if (answer.ok) { say(remove ? `Removed ${name}` : `Saved ${name} = ${JSON.stringify(body.value)}`, true); await load(); }
  else say(result.error || `Refused (${answer.status})`, false);
  return answer.ok;
}
function row(section, key, current) {
  const tr = document.createElement("tr");
  const has = current !== undefined;
  tr.innerHTML = `<td class="name ${has ? "set" : ""}"></td><td class="kind">${key.kind}</td>` +
    `<td><input type="text" data-key="${section}/${key.name}"></td>` +
    `<td><button>Save</button> <button class="clear">Clear</button></td>`;
  tr.children[0].textContent = key.name;
  tr.querySelector("input").value = has ? String(current) : "";
  tr.querySelector("input").placeholder = "game's own";
  const [saveButton, clearButton] = tr.querySelectorAll("button");
  saveButton.onclick = () => save(section, key.name, key.kind, false);
  clearButton.onclick = () => save(section, key.name, key.kind, true);
  return tr;
}
async function load() {
  const answer = await fetch("/console/state");
  state = await answer.json();
  $("file").textContent = state.file ? `services file: ${state.file}` : "no services file: edits are refused";
  if (state.error) say(state.error, false);
  for (const section of ["settings", "flags"]) {
    const table = $(section);
    table.replaceChildren(...state.known[section].map((key) => row(section, key, state[section][key.name])));
  }
}
function showEvent(e) {
  const div = document.createElement("div");
  div.className = "event";
  const props = JSON.stringify(e.event_properties || {});
  div.innerHTML = `<span class="backend"></span> <b></b> <span class="props"></span>`;
  div.children[0].textContent = e.backend || "product";
  div.children[1].textContent = e.event_type;
  div.children[2].textContent = props;
  $("events").prepend(div);
  while ($("events").children.length > 300) $("events").lastChild.remove();
}
async function poll() {
  try {
    const answer = await fetch(`/console/events?after=${after}`);
    const batch = await answer.json();
    for (const e of batch.events) showEvent(e), shown++;
    after = batch.next;
    $("count").textContent = `(${shown} seen)`;
  } catch (e) { /* the server restarts now and then; try again */ }
  setTimeout(poll, 700);
}
load().then(poll);
</script>
</body>
</html>
)HTML";
    // The string is built on the first call and lives until the program ends, so the returned
    // reference stays valid. In the page it holds, poll() passes the last "next" back as "after"
    // and sets its 700 ms timer only when a request has ended, so polls do not overlap. A failed
    // request leaves "after" alone and is tried again. The first polls fetch the backlog: 1000
    // waiting events at 200 per answer take five polls, and the list keeps the newest 300 while
    // the count goes on.
    return page;
}

}  // namespace lw::DevConsole
