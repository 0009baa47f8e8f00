// The page's own pictures: a visitor drops a picture on the demo, or
// chooses one, as the chrome's reflection or the backdrop. The program's
// own picture reader decodes it (the browser's decoder is never asked, so
// the bits are those of every other build); the file is kept in the
// browser (IndexedDB) for the next visit; "Built-in pictures" undoes both.
(function () {
  var body = document.body;
  var stage = document.getElementById('stage');
  var role = document.getElementById('picture-role');
  var input = document.getElementById('picture-file');
  var choose = document.getElementById('picture-choose');
  var builtIn = document.getElementById('picture-built-in');
  var said = document.getElementById('picture-status');
  var roles = { chrome: 0, backdrop: 1 };
  var names = { chrome: 'reflection', backdrop: 'backdrop' };
  // What waits for the program to run: each role's picture, or null for the built-in one.
  var waiting = {};

  function say(text) { said.textContent = text; }

  // --- Kept in the browser: one record for each role, { name, bytes }.
  function store(act) {
    if (!window.indexedDB) return;
    var open;
    try { open = indexedDB.open('glimmerax-pictures', 1); } catch (e) { return; }
    open.onupgradeneeded = function () { open.result.createObjectStore('pictures'); };
    open.onsuccess = function () {
      var db = open.result;
      try { act(db.transaction('pictures', 'readwrite').objectStore('pictures')); } catch (e) { /* nothing kept */ }
    };
  }
  function keep(which, picture) {
    store(function (pictures) { if (picture) pictures.put(picture, which); else pictures.delete(which); });
  }

  // --- Shown by the program, between its frames.
  // Its textures are there once it has presented a frame.
  function running() {
    return body.dataset.state === 'running' && !!Module._GlimmeraxShowPicture && Module.framesPresented > 0;
  }
  function show(which, picture) {
    if (!running()) {
      waiting[which] = picture;
      return true;
    }
    var problem;
    if (picture) {
      Module.FS.writeFile('/own-picture', new Uint8Array(picture.bytes));
      problem = Module._GlimmeraxShowPicture(roles[which]);
      Module.FS.unlink('/own-picture');
    } else {
      problem = Module._GlimmeraxShowBuiltInPicture(roles[which]);
    }
    if (problem) {
      say((picture ? picture.name + ': ' : '') + Module.UTF8ToString(problem) + ' The ' + names[which] + ' stays as it was.');
      return false;
    }
    return true;
  }
  function apply(which, picture) {
    if (show(which, picture)) {
      if (running()) body.dataset[which + 'Picture'] = picture ? 'own' : 'built-in';
    } else {
      keep(which, null);  // a kept file that no longer reads is let go
    }
  }
  var chosen = {};
  function showAndKeep(which, picture) {
    chosen[which] = true;
    if (!show(which, picture)) return;
    keep(which, picture);
    body.dataset[which + 'Picture'] = picture ? 'own' : 'built-in';
    say(picture ? picture.name + ' is the ' + names[which] + '.' : 'The built-in pictures are shown.');
  }
  function useFile(file) {
    if (!file) return;
    var which = role.value;
    file.arrayBuffer().then(function (bytes) { showAndKeep(which, { name: file.name, bytes: bytes }); },
      function () { say(file.name + ' could not be read.'); });
  }

  choose.addEventListener('click', function () { input.click(); });
  input.addEventListener('change', function () { useFile(input.files[0]); input.value = ''; });
  builtIn.addEventListener('click', function () { showAndKeep('chrome', null); showAndKeep('backdrop', null); });
  stage.addEventListener('dragover', function (event) { event.preventDefault(); });
  stage.addEventListener('drop', function (event) {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length) useFile(event.dataTransfer.files[0]);
  });

  // Last visit's pictures, then whatever waited, once the program draws.
  store(function (pictures) {
    ['chrome', 'backdrop'].forEach(function (which) {
      var request = pictures.get(which);
      request.onsuccess = function () {
        if (request.result && !chosen[which]) apply(which, request.result);
      };
    });
  });
  (function whenRunning() {
    if (body.dataset.state === 'ended' || body.dataset.state === 'failed') return;
    if (!running()) { requestAnimationFrame(whenRunning); return; }
    var now = waiting;
    waiting = {};
    Object.keys(now).forEach(function (which) { apply(which, now[which]); });
  })();
})();
