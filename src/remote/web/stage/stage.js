// The stage display. The clock sends its state when it changes, with its own time of day; between
// messages this page runs the seconds from the browser's clock corrected to the clock's, and counts a
// running timer on its own, so nothing needs to come every second.
"use strict";

(function () {
  const kWeekdays = ["SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"];
  const kDayMs = 86400000;
  const kSilenceMs = 75000; // the clock sends at least every 30 s; longer silence is a lost connection
  const kConnectMs = 5000;
  const byId = (id) => document.getElementById(id);
  const shown = {
    time: byId("time"), weekday: byId("weekday"), date: byId("date"), remaining: byId("remaining"),
    remainingLine: byId("remaining-line"), dayLine: byId("day-line"), timer: byId("timer"),
    tenths: byId("tenths"), direction: byId("timer-direction"), running: byId("timer-running"),
    mode: byId("mode"), lost: byId("lost"), ring: byId("ring"),
  };

  const view = new URLSearchParams(location.search).get("view");
  document.body.dataset.view = ["clock", "timer", "both"].includes(view) ? view : "both";

  // What the clock said last, and when (on this browser's steady clock).
  let status = null;
  let statusAt = 0;
  let clockMinusBrowserMs = 0; // the clock's time less the browser's
  let utcOffsetS = 0;
  let nextChangeMs = 0;
  let nextUtcOffsetS = 0;
  let lastRemaining = "";
  let heardAt = 0;

  // The sixty segments, from 12 o'clock clockwise, each 6 degrees less a gap.
  const segments = [];
  (function drawRing() {
    const polar = (r, deg) => {
      const a = (deg - 90) * Math.PI / 180;
      return (100 + r * Math.cos(a)).toFixed(2) + " " + (100 + r * Math.sin(a)).toFixed(2);
    };
    const outer = 99, inner = 87, gap = 1.2;
    for (let k = 0; k < 60; ++k) {
      const from = k * 6 + gap / 2, to = (k + 1) * 6 - gap / 2;
      const path = document.createElementNS("http://www.w3.org/2000/svg", "path");
      path.setAttribute("d", "M" + polar(outer, from) + " A" + outer + " " + outer + " 0 0 1 " + polar(outer, to) +
        " L" + polar(inner, to) + " A" + inner + " " + inner + " 0 0 0 " + polar(inner, from) + " Z");
      shown.ring.appendChild(path);
      segments.push(path);
    }
  })();

  const two = (n) => String(n).padStart(2, "0");
  const hms = (ms) => {
    const s = Math.floor(ms / 1000);
    return two(Math.floor(s / 3600)) + ":" + two(Math.floor(s / 60) % 60) + ":" + two(s % 60);
  };
  const setText = (element, text) => {
    if (element.textContent !== text) element.textContent = text;
  };

  // The clock's local time now, as a Date whose UTC fields are the clock's local fields.
  function clockLocalNow() {
    const utc = Date.now() + clockMinusBrowserMs;
    const offset = nextChangeMs && utc >= nextChangeMs ? nextUtcOffsetS : utcOffsetS;
    return new Date(utc + offset * 1000);
  }

  function timerMsNow() {
    if (!status) return 0;
    if (!status.running) return status.timer_ms;
    const elapsed = performance.now() - statusAt;
    if (status.direction === "down") return Math.max(0, Math.floor(status.timer_ms - elapsed));
    const ms = Math.floor(status.timer_ms + elapsed);
    // Counting up wraps to zero at a day, as the clock does (a value set above a day counts on).
    return status.timer_ms < kDayMs && ms >= kDayMs ? ms - kDayMs : ms;
  }

  let shownSecond = -1;
  function showTimeOfDay(now) {
    const h = now.getUTCHours(), m = now.getUTCMinutes(), s = now.getUTCSeconds();
    setText(shown.time, two(h) + ":" + two(m) + ":" + two(s));
    const weekday = now.getUTCDay();
    setText(shown.weekday, kWeekdays[weekday]);
    shown.weekday.className = weekday === 6 ? "saturday" : weekday === 0 ? "sunday" : "";
    setText(shown.date, (now.getUTCMonth() + 1) + "/" + now.getUTCDate());
    if (s !== shownSecond) {
      shownSecond = s;
      shown.ring.classList.toggle("minute", s === 0);
      segments.forEach((segment, k) => segment.classList.toggle("lit", k < s));
    }
    const remainingOn = status && status.remaining !== "off";
    shown.remainingLine.hidden = !remainingOn;
    if (remainingOn) {
      const left = status.target_ms - ((h * 60 + m) * 60 + s) * 1000;
      if (left >= 0) {
        lastRemaining = status.remaining === "hms" ? hms(left) : String(Math.floor(left / 1000));
      } else if (!lastRemaining) {
        lastRemaining = status.remaining_text; // past the target: what the clock showed last
      }
      setText(shown.remaining, lastRemaining);
    }
  }

  function showTimer() {
    const ms = timerMsNow();
    setText(shown.timer, hms(ms));
    setText(shown.tenths, String(Math.floor(ms % 1000 / 100)));
  }

  function showStatus() {
    if (!status) return;
    document.body.dataset.mode = status.mode;
    document.body.dataset.running = status.running ? "yes" : "no";
    setText(shown.mode, status.mode === "timer" ? "TIMER MODE" : "CLOCK MODE");
    setText(shown.direction, status.direction === "down" ? "COUNT DOWN" : "COUNT UP");
    setText(shown.running, status.running ? "RUNNING" : "STOPPED");
  }

  // One timeout to the next change that shows: the next tenth while the timer runs in view, else the
  // next second of the time of day.
  let tickTimer = 0;
  function tick() {
    clearTimeout(tickTimer);
    const now = clockLocalNow();
    showTimeOfDay(now);
    showTimer();
    if (socket && heardAt && performance.now() - heardAt > kSilenceMs) lost(); // a network that went quiet
    let wait = 1000 - now.getUTCMilliseconds();
    if (status && status.running && document.body.dataset.view !== "clock") {
      const ms = timerMsNow();
      const intoTenth = status.direction === "down" ? (ms % 100) + 1 : 100 - (ms % 100);
      wait = Math.min(wait, intoTenth);
    }
    tickTimer = setTimeout(tick, Math.max(5, wait + 2));
  }

  let socket = null;
  let retryMs = 500;
  function showLost(isLost) {
    shown.lost.hidden = !isLost;
    document.body.classList.toggle("lost", isLost);
  }
  // The connection is gone (closed, or silent too long): say so, and try again, less often the longer it
  // takes. A silent socket is left to close on its own.
  function lost() {
    if (socket) {
      socket.onmessage = socket.onclose = null;
      socket.close();
    }
    socket = null;
    heardAt = 0;
    showLost(true);
    setTimeout(connect, retryMs);
    retryMs = Math.min(retryMs * 2, 4000);
  }
  function connect() {
    const scheme = location.protocol === "https:" ? "wss://" : "ws://";
    socket = new WebSocket(scheme + location.host + "/api/live");
    socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      heardAt = statusAt = performance.now();
      clockMinusBrowserMs = message.now_ms - Date.now();
      utcOffsetS = message.utc_offset_s;
      nextChangeMs = message.next_change_ms || 0;
      nextUtcOffsetS = message.next_utc_offset_s || 0;
      if (!status || status.remaining !== message.status.remaining || status.target_ms !== message.status.target_ms) {
        lastRemaining = "";
      }
      status = message.status;
      retryMs = 500;
      showLost(false);
      showStatus();
      tick();
    };
    socket.onclose = lost;
    // A network that swallows the attempt would keep it waiting for minutes.
    const attempt = socket;
    setTimeout(() => {
      if (socket === attempt && attempt.readyState !== WebSocket.OPEN) lost();
    }, kConnectMs);
  }

  connect();
  tick();
})();
