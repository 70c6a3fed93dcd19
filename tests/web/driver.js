// Plays the game through script commands, on headless or in the page alike:
// a session is anything with send(line) -> answer lines (the last one "ok" or
// "error: ..."). The same moves as the native end-to-end driver: wait for a
// screen, tap a picture once it shows, answer a round right from the bank.
"use strict";
const { execFileSync, spawn } = require("child_process");

// The headless program reading commands from standard input.
class HeadlessSession {
  constructor(laotie, args) {
    this.proc = spawn(laotie, ["--headless", ...args, "--script", "-"], { stdio: ["pipe", "pipe", "ignore"] });
    this.buf = "";
    this.lines = [];
    this.wake = null;
    this.proc.stdout.on("data", (d) => {
      this.buf += d.toString();
      let i;
      while ((i = this.buf.indexOf("\n")) >= 0) {
        this.lines.push(this.buf.slice(0, i));
        this.buf = this.buf.slice(i + 1);
      }
      if (this.wake) this.wake();
    });
    this.exited = new Promise((resolve) => this.proc.on("exit", (code) => { this.code = code; if (this.wake) this.wake(); resolve(code); }));
  }
  async send(line) {
    this.proc.stdin.write(line + "\n");
    const out = [];
    for (;;) {
      while (this.lines.length) {
        const l = this.lines.shift();
        out.push(l);
        if (l === "ok" || l.startsWith("error:")) return out;
      }
      if (this.code !== undefined) throw new Error("headless ended while answering " + line);
      await new Promise((r) => (this.wake = r));
      this.wake = null;
    }
  }
  async finish() {
    this.proc.stdin.end();
    return this.exited;
  }
}

// Right answers by question text and by the set of four answers (the screen
// breaks long questions into lines; the answers still tell the question).
function loadBank(db) {
  const tables = ["shenyang", "jilin", "heilongjiang", "GetSpecialQuesTion_sy", "GetSpecialQuesTion_jl",
                  "GetSpecialQuesTion_hlj"];
  const gbk = new TextDecoder("gbk");
  const byQuestion = new Map(), byAnswers = new Map();
  for (const t of tables) {
    let raw;
    try {
      raw = execFileSync("sqlite3", ["-batch", "-ascii", db,
        "select question, answerRight, answerA, answerB, answerC, answerD from " + t], { stdio: ["ignore", "pipe", "ignore"] });
    } catch (e) {
      continue;
    }
    const rows = [];
    let start = 0, fields = [];
    for (let i = 0; i < raw.length; ++i) {
      if (raw[i] === 0x1f || raw[i] === 0x1e) {
        fields.push(gbk.decode(raw.subarray(start, i)));
        start = i + 1;
        if (raw[i] === 0x1e) {
          rows.push(fields);
          fields = [];
        }
      }
    }
    for (const [q, right, a, b, c, d] of rows) {
      if (!byQuestion.has(q)) byQuestion.set(q, new Set());
      byQuestion.get(q).add(right);
      byAnswers.set([a, b, c, d].sort().join("\x1f"), right);
    }
  }
  if (!byQuestion.size) throw new Error("no questions in " + db);
  return {
    right(question, answers) {
      for (const r of byQuestion.get(question) || []) if (answers.includes(r)) return r;
      return byAnswers.get(answers.slice().sort().join("\x1f")) || "";
    },
  };
}

function walkVisible(node, fn) {
  if (!node || !node.visible) return;
  fn(node);
  for (const c of node.children || []) walkVisible(c, fn);
}
function visibleNode(root, pred) {
  let found = null;
  walkVisible(root, (n) => { if (!found && pred(n)) found = n; });
  return found;
}
const visiblePicture = (root, pic) => visibleNode(root, (n) => n.frame === pic || n.file === pic);

const kAnswerButtons = ["PlayGame_A.png", "PlayGame_B.png", "PlayGame_C.png", "PlayGame_D.png"];
const kAnswerLabelTags = [25, 27, 28, 29];
const kJudgeTag = 30;
const kFirstTextLineTag = 100;

class Player {
  constructor(session) {
    this.session = session;
    this.transcript = [];  // [command, answer lines]
  }
  async ok(cmd) {
    const out = await this.session.send(cmd);
    this.transcript.push([cmd, out]);
    return out.length > 0 && out[out.length - 1] === "ok";
  }
  async must(cmd) {
    if (!(await this.ok(cmd))) throw new Error(cmd + ": " + this.transcript[this.transcript.length - 1][1].slice(-1)[0]);
  }
  async dump() {
    const out = await this.session.send("dump");
    this.transcript.push(["dump", out]);
    const line = out.find((l) => l.startsWith("{"));
    if (!line) throw new Error("dump: no answer");
    return JSON.parse(line);
  }
  async scene() { return (await this.dump()).scene; }
  async waitScene(scene, maxSeconds = 5, step = 0.1) {
    let now = "";
    for (let t = 0; t <= maxSeconds; t += step) {
      now = await this.scene();
      if (now === scene) return;
      await this.must("wait " + step.toFixed(3));
    }
    throw new Error("waited for " + scene + ", still on " + now);
  }
  async tapPicture(pic, maxSeconds = 5) {
    for (let t = 0; t <= maxSeconds; t += 0.2) {
      if (visiblePicture((await this.dump()).root, pic)) return this.must("tapframe " + pic);
      await this.must("wait 0.2");
    }
    throw new Error("no visible " + pic);
  }
  // Until the round shows a question's answers and takes taps.
  async waitQuestion() {
    for (let step = 0; step < 150; ++step) {
      const d = await this.dump();
      if (visibleNode(d.root, (n) => n.tag === kAnswerLabelTags[0] && n.type === "Label")) return;
      await this.must("wait 0.2");
    }
    throw new Error("no question opened");
  }
  async playRoundRight(bank) {
    for (let q = 0; q < 5; ++q) {
      let answered = false;
      for (let step = 0; step < 150 && !answered; ++step) {
        let d = await this.dump();
        if (d.scene !== "CPlayGame") throw new Error("question " + (q + 1) + ": left the round for " + d.scene);
        const tagged = (tag, type) => visibleNode(d.root, (n) => n.tag === tag && n.type === type);
        let question = "";
        for (let tag = kFirstTextLineTag; tag < kFirstTextLineTag + 5; ++tag) {
          const l = tagged(tag, "Label");
          if (l) question += l.text;
        }
        const answers = [], positions = [];
        kAnswerLabelTags.forEach((tag, i) => {
          const l = tagged(tag, "Label");
          if (l) { answers.push(l.text); positions.push(i); }
        });
        if (tagged(kJudgeTag, "Sprite") || answers.length < 2 || !question) {
          await this.must("wait 0.2");
          continue;
        }
        const right = bank.right(question, answers);
        const at = answers.indexOf(right);
        if (!right || at < 0) throw new Error('no right answer known for "' + question + '"');
        if (!(await this.ok("tapframe " + kAnswerButtons[positions[at]])) || !(await this.ok("wait 0.05"))) {
          await this.must("wait 0.2");
          continue;
        }
        d = await this.dump();
        if (d.scene !== "CPlayGame") continue;
        const judge = visibleNode(d.root, (n) => n.tag === kJudgeTag && n.type === "Sprite");
        if (!judge) continue;
        if (judge.frame !== "PlayGame_Right.png") throw new Error('question "' + question + '" judged ' + judge.frame);
        answered = true;
      }
      if (!answered) throw new Error("question " + (q + 1) + " never opened for an answer");
    }
    await this.waitScene("CResultOfCity", 10);
  }
  // From the title: a new girl, Liaoning, its first city answered right.
  async firstCity(bank) {
    await this.firstCityToRound();
    return this.playRoundRight(bank);
  }
  // From the title to the first question of that round.
  async firstCityToRound() {
    await this.waitScene("CIndex", 12);
    await this.tapPicture("btnStart.png");
    await this.waitScene("CSelSex");
    await this.tapPicture("noGirl.png");
    await this.tapPicture("SelSexSub.png");
    await this.waitScene("CSelGameScene");
    await this.tapPicture("SelGame_liaoning.png");
    await this.waitScene("CMapOfCity");
    await this.tapPicture("MapStart.png");
    for (let i = 0; i < 40; ++i) {
      const s = await this.scene();
      if (s === "CPlayGame") return;
      if (s === "CPlayGameGuide") await this.must("tap 240 400");
      await this.must("wait 0.3");
    }
    throw new Error("the map's start did not lead to a round");
  }
}

module.exports = { HeadlessSession, Player, loadBank, visiblePicture };
