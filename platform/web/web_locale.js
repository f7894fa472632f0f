// The page's side of the locale: the decimal separator of the browser's
// language, as its number formatting writes one and a half.
mergeInto(LibraryManager.library, {
  zorvane_web_decimal_separator: function(out, capacity) {
    var separator = '';
    try {
      var lang = (navigator.languages && navigator.languages[0]) || navigator.language || undefined;
      var parts = new Intl.NumberFormat(lang).formatToParts(1.5);
      for (var i = 0; i < parts.length; ++i) {
        if (parts[i].type === 'decimal') separator = parts[i].value;
      }
    } catch (e) {
      // A language tag the browser does not know, or no Intl at all: the game keeps its point.
    }
    stringToUTF8(separator, out, capacity);
    return lengthBytesUTF8(separator);
  },
});
