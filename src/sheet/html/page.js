// SPDX-License-Identifier: MIT
// The page at the table: the map zooms and pans (wheel, keys, touch), a room clicked on it
// brings its entry into view, an entry's heading shows its room on the map, the search box
// filters the key, the view switch turns the screen to the players, damage boxes tick and are
// kept in the browser for this file. The page's words are only ever read from the page.
'use strict';

(() => {
  const MAX_ZOOM = 16;
  const STEP = 1.25;
  const PAN = 0.15; // of the window, an arrow key
  const DRAG = 6; // pixels a pointer moves before it drags the map
  const ROOM_ZOOM = 3; // at least, when a room is shown on the map
  const CONFIRM_MS = 4000;

  const body = document.body;
  const said = document.querySelector('.said');
  const search = document.getElementById('search');
  const found = document.getElementById('found');
  const clear = document.querySelector('.clear');
  const motion = window.matchMedia('(prefers-reduced-motion: reduce)');

  const players = () => body.dataset.view === 'players';
  const scrolling = () => (motion.matches ? 'auto' : 'smooth');
  const say = (text) => {
    if (said) said.textContent = text;
  };

  // Local storage may be refused (a private window, a browser's settings): ticks then last as
  // long as the page.
  const storage = (() => {
    try {
      const store = window.localStorage;
      store.getItem('vorlantic');
      return store;
    } catch {
      return null;
    }
  })();

  // Text folded for searching: lower case, every run of other characters one blank.
  const fold = (text) =>
    ` ${text.toLowerCase().replace(/[^\p{L}\p{N}]+/gu, ' ').trim()} `;

  // The terms of a query: words, and "phrases in quotes"; each must begin a word of the text.
  const termsOf = (query) => {
    const terms = [];
    for (const [, phrase, word] of query.matchAll(/"([^"]*)"?|(\S+)/g)) {
      const term = fold(phrase ?? word).trim();
      if (term) terms.push(` ${term}`);
    }
    return terms;
  };

  // An entry's words, without its buttons' and boxes' own.
  const wordsOf = (entry) => {
    const words = [];
    const walker = document.createTreeWalker(entry, NodeFilter.SHOW_TEXT, {
      acceptNode: (node) =>
        node.parentElement.closest('.boxes, .tally, caption')
          ? NodeFilter.FILTER_REJECT
          : NodeFilter.FILTER_ACCEPT,
    });
    while (walker.nextNode()) words.push(walker.currentNode.nodeValue);
    return words.join(' ');
  };

  function setUpMap(section) {
    const pane = section.querySelector('.map-pane');
    const viewport = pane.querySelector('.viewport');
    const svg = viewport.querySelector('svg.map');
    const zoom = svg.querySelector('.zoom');
    const whole = svg.viewBox.baseVal;
    const links = new Map(
      [...svg.querySelectorAll('a.room')].map((link) => [link.dataset.room, link]),
    );
    let scale = 1;
    let x = 0;
    let y = 0;

    // Client pixels to the picture's units, and the part of the picture the window shows.
    const ctm = () => svg.getScreenCTM();
    const toPicture = (clientX, clientY) => {
      const m = ctm();
      return m ? { x: (clientX - m.e) / m.a, y: (clientY - m.f) / m.d } : { x: 0, y: 0 };
    };
    const shown = () => {
      const r = svg.getBoundingClientRect();
      if (r.width === 0 || r.height === 0) return null;
      const a = toPicture(r.left, r.top);
      const b = toPicture(r.right, r.bottom);
      return { x0: a.x, y0: a.y, x1: b.x, y1: b.y };
    };

    // Along one axis: a map smaller than the window is centred, a larger one kept over it.
    const held = (at, length, from, to) => {
      const size = length * scale;
      if (size <= to - from) return from + (to - from - size) / 2;
      return Math.min(from, Math.max(to - size, at));
    };

    const apply = () => {
      const view = shown();
      if (!view) return;
      x = held(x, whole.width, view.x0, view.x1);
      y = held(y, whole.height, view.y0, view.y1);
      zoom.setAttribute('transform', `translate(${x} ${y}) scale(${scale})`);
      pane.querySelector('[data-zoom="in"]').disabled = scale >= MAX_ZOOM;
      pane.querySelector('[data-zoom="out"]').disabled = scale <= 1;
    };

    const zoomAt = (factor, at) => {
      const next = Math.min(MAX_ZOOM, Math.max(1, scale * factor));
      x = at.x - ((at.x - x) * next) / scale;
      y = at.y - ((at.y - y) * next) / scale;
      scale = next;
      apply();
    };
    const middle = () => {
      const v = shown() ?? { x0: 0, y0: 0, x1: whole.width, y1: whole.height };
      return { x: (v.x0 + v.x1) / 2, y: (v.y0 + v.y1) / 2 };
    };
    const panBy = (dx, dy) => {
      const m = ctm();
      if (!m) return;
      x += dx / m.a;
      y += dy / m.d;
      apply();
    };
    const fit = () => {
      scale = 1;
      apply();
    };

    // Marks: the room chosen, and the rooms a search leaves.
    const mark = (number) => {
      for (const link of links.values()) link.classList.toggle('current', link.dataset.room === number);
    };
    const matches = (numbers) => {
      for (const [number, link] of links) link.classList.toggle('match', numbers?.has(number) ?? false);
    };

    // Brings a room into the middle of the window; zoomed in far enough to read, or at the
    // zoom the map has when only revealed.
    const showRoom = (number, { reveal = false } = {}) => {
      const link = links.get(number);
      if (!link) return;
      mark(number);
      const box = link.getBBox();
      const view = shown();
      if (reveal && view) {
        const x0 = x + box.x * scale;
        const y0 = y + box.y * scale;
        const inside =
          x0 >= view.x0 && y0 >= view.y0 &&
          x0 + box.width * scale <= view.x1 && y0 + box.height * scale <= view.y1;
        if (inside) return;
      } else {
        scale = Math.max(scale, ROOM_ZOOM);
      }
      const at = middle();
      x = at.x - (box.x + box.width / 2) * scale;
      y = at.y - (box.y + box.height / 2) * scale;
      apply();
    };

    pane.querySelector('.zoom-tools').addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (!button) return;
      if (button.dataset.zoom === 'fit') fit();
      else zoomAt(button.dataset.zoom === 'in' ? STEP : 1 / STEP, middle());
    });

    viewport.addEventListener(
      'wheel',
      (event) => {
        event.preventDefault();
        const lines = event.deltaMode === WheelEvent.DOM_DELTA_LINE ? 40 : 1;
        zoomAt(Math.exp(-event.deltaY * lines * 0.0015), toPicture(event.clientX, event.clientY));
      },
      { passive: false },
    );

    // One pointer drags the map, two pinch it; a tap that did not drag stays a click.
    const pointers = new Map();
    let start = null;
    let dragged = false;
    viewport.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
      if (pointers.size === 1) {
        start = { x: event.clientX, y: event.clientY };
        dragged = false;
      }
    });
    viewport.addEventListener('pointermove', (event) => {
      const last = pointers.get(event.pointerId);
      if (!last) return;
      if (pointers.size === 1) {
        if (!dragged && Math.hypot(event.clientX - start.x, event.clientY - start.y) < DRAG) return;
        if (!dragged) {
          dragged = true;
          viewport.setPointerCapture(event.pointerId);
        }
        panBy(event.clientX - last.x, event.clientY - last.y);
      } else if (pointers.size === 2) {
        const [a, b] = [...pointers.values()];
        const before = { d: Math.hypot(a.x - b.x, a.y - b.y), x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
        last.x = event.clientX;
        last.y = event.clientY;
        const after = { d: Math.hypot(a.x - b.x, a.y - b.y), x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
        dragged = true;
        if (before.d > 0) zoomAt(after.d / before.d, toPicture(after.x, after.y));
        panBy(after.x - before.x, after.y - before.y);
        return;
      }
      last.x = event.clientX;
      last.y = event.clientY;
    });
    const lift = (event) => pointers.delete(event.pointerId);
    viewport.addEventListener('pointerup', lift);
    viewport.addEventListener('pointercancel', lift);
    viewport.addEventListener(
      'click',
      (event) => {
        if (!dragged) return;
        dragged = false;
        event.preventDefault();
        event.stopPropagation();
      },
      true,
    );

    new ResizeObserver(apply).observe(viewport);

    const keys = (event) => {
      const view = shown();
      if (!view) return false;
      const step = PAN * Math.min(view.x1 - view.x0, view.y1 - view.y0) * (ctm()?.a ?? 1);
      const moves = {
        ArrowLeft: [step, 0],
        ArrowRight: [-step, 0],
        ArrowUp: [0, step],
        ArrowDown: [0, -step],
      };
      if (event.key === '+' || event.key === '=') zoomAt(STEP, middle());
      else if (event.key === '-' || event.key === '_') zoomAt(1 / STEP, middle());
      else if (event.key === '0') fit();
      else if (moves[event.key] && event.target === viewport) panBy(...moves[event.key]);
      else return false;
      return true;
    };

    // The players are not told of the rooms either: hidden from sight by the style sheet, and
    // from a screen reader here, which would still find the links.
    const forPlayers = (on) => svg.querySelector('.room-links')?.setAttribute('aria-hidden', String(on));

    return { pane, viewport, links, apply, fit, showRoom, mark, matches, keys, forPlayers };
  }

  function setUpKey(section, map) {
    const entries = [...section.querySelectorAll('article.room')];
    const words = new Map(entries.map((entry) => [entry, fold(wordsOf(entry))]));
    let current = null;

    const choose = (entry, { scroll = true, focus = false } = {}) => {
      if (current) current.classList.remove('current');
      current = entry;
      if (!entry) {
        map.mark(null);
        return;
      }
      entry.classList.add('current');
      map.mark(entry.dataset.room);
      if (scroll) entry.scrollIntoView({ block: 'start', behavior: scrolling() });
      if (focus) entry.focus({ preventScroll: true });
    };

    const entryOf = (number) => entries.find((entry) => entry.dataset.room === number);

    const filter = (query) => {
      const terms = termsOf(query);
      const left = new Set();
      for (const entry of entries) {
        const text = words.get(entry);
        const kept = terms.every((term) => text.includes(term));
        entry.hidden = !kept;
        if (kept) left.add(entry.dataset.room);
      }
      section.classList.toggle('searching', terms.length > 0);
      map.matches(terms.length > 0 ? left : null);
      if (current?.hidden) choose(null);
      if (terms.length === 0) return '';
      if (left.size === 0) return 'No room holds that';
      return `${left.size} of ${entries.length} rooms`;
    };

    // The next or previous room the search leaves.
    const step = (by) => {
      const shownEntries = entries.filter((entry) => !entry.hidden);
      if (shownEntries.length === 0) return;
      const at = shownEntries.indexOf(current);
      const next =
        at < 0 ? (by > 0 ? 0 : shownEntries.length - 1) : Math.min(shownEntries.length - 1, Math.max(0, at + by));
      choose(shownEntries[next], { focus: true });
      map.showRoom(shownEntries[next].dataset.room, { reveal: true });
    };

    // A room clicked on the map brings its entry into view.
    map.viewport.addEventListener('click', (event) => {
      const link = event.target.closest('a.room');
      if (!link) return;
      event.preventDefault();
      const entry = entryOf(link.dataset.room);
      if (!entry || players()) return;
      if (entry.hidden) {
        search.value = '';
        say(filter(''));
      }
      choose(entry, { focus: true });
    });

    // An entry's heading shows its room on the map; pointing at an entry marks it there.
    section.addEventListener('click', (event) => {
      const button = event.target.closest('article.room .show');
      if (!button) return;
      const entry = button.closest('article.room');
      choose(entry, { scroll: false });
      map.showRoom(entry.dataset.room);
    });
    for (const entry of entries) {
      const link = map.links.get(entry.dataset.room);
      if (!link) continue;
      const hover = (on) => () => link.classList.toggle('hover', on);
      entry.addEventListener('pointerenter', hover(true));
      entry.addEventListener('pointerleave', hover(false));
      entry.addEventListener('focusin', hover(true));
      entry.addEventListener('focusout', hover(false));
    }

    return { entries, choose, filter, step, entryOf, current: () => current };
  }

  function setUpTicks(section) {
    const name = `vorlantic-ticks:${location.pathname}:${section.dataset.store}`;
    let ticks = {};
    try {
      ticks = JSON.parse(storage?.getItem(name) ?? '{}') ?? {};
    } catch {
      ticks = {};
    }
    const save = () => {
      try {
        if (Object.keys(ticks).length === 0) storage?.removeItem(name);
        else storage?.setItem(name, JSON.stringify(ticks));
      } catch {
        say('The ticks could not be kept in this browser');
      }
    };

    // A box for each hit point, one tab stop for them all: the arrow keys move between them.
    for (const group of section.querySelectorAll('.boxes')) {
      const id = group.dataset.tick;
      const points = Number.parseInt(group.dataset.hp, 10);
      const kept = new Set(Array.isArray(ticks[id]) ? ticks[id] : []);
      for (let point = 1; point <= points; point += 1) {
        const box = document.createElement('input');
        box.type = 'checkbox';
        box.className = 'box';
        box.tabIndex = point === 1 ? 0 : -1;
        box.setAttribute('aria-label', `${point} of ${points}`);
        box.checked = kept.has(point);
        box.dataset.point = String(point);
        group.append(box);
      }
      group.addEventListener('change', () => {
        const ticked = [...group.querySelectorAll('.box:checked')].map((box) => Number(box.dataset.point));
        if (ticked.length > 0) ticks[id] = ticked;
        else delete ticks[id];
        save();
      });
      group.addEventListener('focusin', (event) => {
        for (const box of group.querySelectorAll('.box')) box.tabIndex = box === event.target ? 0 : -1;
      });
      group.addEventListener('keydown', (event) => {
        const boxes = [...group.querySelectorAll('.box')];
        const at = boxes.indexOf(event.target);
        const to = {
          ArrowRight: at + 1,
          ArrowDown: at + 1,
          ArrowLeft: at - 1,
          ArrowUp: at - 1,
          Home: 0,
          End: boxes.length - 1,
        }[event.key];
        if (at < 0 || to === undefined) return;
        event.preventDefault();
        boxes[Math.min(boxes.length - 1, Math.max(0, to))].focus();
      });
    }

    // Past the boxes, the damage taken as a number.
    for (const group of section.querySelectorAll('.tally')) {
      const id = group.dataset.tick;
      const points = Number.parseInt(group.dataset.hp, 10);
      const label = document.createElement('label');
      const field = document.createElement('input');
      field.type = 'number';
      field.min = '0';
      field.max = String(Math.max(points, 0));
      field.inputMode = 'numeric';
      field.value = Number.isInteger(ticks[id]) ? String(ticks[id]) : '0';
      label.append('Damage taken ', field, ` of ${points}`);
      group.append(label);
      field.addEventListener('change', () => {
        const taken = Number.parseInt(field.value, 10);
        if (Number.isInteger(taken) && taken > 0) ticks[id] = taken;
        else delete ticks[id];
        save();
      });
    }

    const clearAll = () => {
      ticks = {};
      save();
      for (const box of section.querySelectorAll('.box')) box.checked = false;
      for (const field of section.querySelectorAll('.tally input')) field.value = '0';
    };
    return { clearAll };
  }

  const levels = [...document.querySelectorAll('section.level')].map((section) => {
    const map = setUpMap(section);
    const key = section.querySelector('.key') ? setUpKey(section, map) : null;
    const ticks = section.querySelector('.key') ? setUpTicks(section) : null;
    return { section, map, key, ticks };
  });
  let level = levels[0];

  // A book shows one level at a time.
  const nav = document.querySelector('nav.levels');
  const showLevel = (wanted) => {
    level = wanted;
    for (const one of levels) one.section.hidden = one !== wanted;
    if (nav) {
      for (const link of nav.querySelectorAll('a')) {
        if (link.hash === `#${wanted.section.id}`) link.setAttribute('aria-current', 'page');
        else link.removeAttribute('aria-current');
      }
    }
    wanted.map.apply();
    if (search && wanted.key) found.textContent = wanted.key.filter(search.value);
  };
  nav?.addEventListener('click', (event) => {
    const link = event.target.closest('a');
    const wanted = link && levels.find((one) => `#${one.section.id}` === link.hash);
    if (!wanted) return;
    event.preventDefault();
    showLevel(wanted);
  });

  search?.addEventListener('input', () => {
    if (level.key) found.textContent = level.key.filter(search.value);
  });

  for (const radio of document.querySelectorAll('.view input')) {
    radio.checked = radio.value === body.dataset.view;
    radio.addEventListener('change', () => {
      if (!radio.checked) return;
      body.dataset.view = radio.value;
      for (const one of levels) one.map.forPlayers(players());
      level.map.apply();
      say(radio.value === 'players' ? "The players' view" : "The gamemaster's view");
    });
  }

  // Clearing every tick of the level asks for a second press.
  let armed = null;
  clear?.addEventListener('click', () => {
    // The label keeps its length, so the bar of tools does not move under the pointer.
    const disarm = () => {
      armed = null;
      clear.textContent = 'Clear ticks';
      delete clear.dataset.armed;
    };
    if (!armed) {
      clear.textContent = 'Press again';
      clear.dataset.armed = '';
      say('Press again to clear every tick of this level');
      armed = setTimeout(disarm, CONFIRM_MS);
      return;
    }
    clearTimeout(armed);
    disarm();
    level.ticks?.clearAll();
    say('Every tick of this level cleared');
  });

  const escape = () => {
    for (const help of document.querySelectorAll('details.keys[open]')) help.open = false;
    if (search && search.value !== '') {
      search.value = '';
      if (level.key) found.textContent = level.key.filter('');
    }
    level.key?.choose(null);
  };

  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.key === 'Escape') {
      escape();
      return;
    }
    const typing = event.target.closest('input:not([type=checkbox]):not([type=radio]), textarea');
    if (typing) return;
    if (!players() && level.key) {
      if (event.key === '/') {
        event.preventDefault();
        search.focus();
        search.select();
        return;
      }
      if (event.key === 'n' || event.key === 'p') {
        event.preventDefault();
        level.key.step(event.key === 'n' ? 1 : -1);
        return;
      }
    }
    if (level.map.pane.contains(event.target) && level.map.keys(event)) event.preventDefault();
  });

  // A link to a room (DLEV1.html#room-5) opens on it.
  const opening = location.hash ? document.getElementById(decodeURIComponent(location.hash.slice(1))) : null;
  const openingLevel = levels.find((one) => opening && one.section.contains(opening)) ?? levels[0];
  showLevel(openingLevel);
  if (opening?.matches('article.room') && openingLevel.key) {
    openingLevel.key.choose(opening, { scroll: true });
    openingLevel.map.showRoom(opening.dataset.room);
  }
})();
