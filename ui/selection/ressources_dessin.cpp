/*
 * Repaints a window while the drawing trace listens, then turns what was recorded into one HTML
 * table. ListerRessourcesDessin empties the trace, repaints the widget tree, then walks the kinds
 * in a fixed order and hands each string to the row builder of its kind. The trace held by
 * TDebuggerListeImage is shared state: the repaint fills it, and reading pictures for the rows
 * adds to it again. Nothing here switches the trace on; that is left to the caller.
 */
#include "ui/selection/ressources_dessin.h"

#include "application/skin/gestion_cache_images.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/css_html.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/bases/info_debug.h"

#include <QHash>
#include <QMargins>
#include <QStringList>
#include <QWidget>

namespace orvane {

namespace {

// The side of a glyph's embedded preview, in pixels.
constexpr int32_t kCotePreviewGlyphe = 20;

// Repaints the widget, then each child widget and its own children.
void Repeindre(QWidget* controle) {
  // repaint() draws before it returns; update() would only post an event, and the trace would be
  // read too early.
  controle->repaint();
  for (QWidget* enfant : controle->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Repeindre(enfant);
}

// The icon font's glyph name of a code; the first name when several share it.
QString NomGlyphe(uint32_t code) {
  // Built once, on the first call, by turning the name-to-code list around. The contains() test is
  // what keeps the first name, since insert() would replace it. An unknown code gives an empty
  // name.
  static const QHash<uint32_t, QString> noms = [] {
    QHash<uint32_t, QString> h;
    for (const auto& [nom, c] : ListeCodesOrvaFont())
      if (!h.contains(c)) h.insert(c, nom);
    return h;
  }();
  return noms.value(code);
}

QString PreviewGlyphe(TypeCodeChar code, bool integree) {
  if (!integree) return GlyphVersHTML(code, clNone, QString(), 0, QString());
  const TypeInfoChar info = TypeInfoChar::CreateBasic(code, clNone, efsNormal, rNormal);
  const TGraphic image(CreerBitmapInfoChar(info, QSize(kCotePreviewGlyphe, kCotePreviewGlyphe), clNone));
  return GraphicVersHTMLImg(&image);
}

// A pair of cells per character (its code, its glyph name), the preview of
// the first.
QString LigneGlyphes(const QString& caracteres, bool integree) {
  QString cellules;
  for (const QChar c : caracteres) {
    const QString nom = NomGlyphe(c.unicode());
    // The code is in hexadecimal, padded to four digits: 0x41 becomes #0041. Both values go
    // through one arg() call, so a percent sign in a name is not taken for a place marker.
    cellules += u"<td>#%1</td><td>%2</td>"_qs.arg(QString::number(c.unicode(), 16).rightJustified(4, u'0'),
                                                  nom.isEmpty() ? QString() : u" "_qs + EchapperHTML(nom));
  }
  // An empty string still gets a row with a blank cell; the test on the next line keeps front()
  // from being called on it.
  if (caracteres.isEmpty()) cellules = u"<td></td>"_qs;
  const QString preview = caracteres.isEmpty() ? QString() : PreviewGlyphe(caracteres.front().unicode(), integree);
  return u"<tr>%1<td>%2</td></tr>"_qs.arg(cellules, preview);
}

QString LigneImage(const QString& nom, bool integree) {
  const TGraphic* image = ImageDuCache(nom);
  const QString preview =
      integree ? GraphicVersHTMLImg(image) : HTMLImageDuCache(nom, QMargins(), QString(), QString());
  // A picture missing from the cache keeps its row, with a size of 0 x 0.
  return u"<tr><td>%1</td><td>%2</td><td style=\"text-align: right;\">&nbsp;%3</td>"
         u"<td style=\"text-align: center;\">x</td><td>%4&nbsp;</td></tr>"_qs.arg(
             EchapperHTML(nom), preview, QString::number(image ? image->Largeur() : 0),
             QString::number(image ? image->Hauteur() : 0));
}

}  // namespace

QString ListerRessourcesDessin(QWidget* controle, bool imagesIntegrees) {
  TDebuggerListeImage::Reset();
  if (controle) Repeindre(controle);
  struct TGenre {
    TDebuggerListeImage::TDebugType Type;
    const char16_t* Titre;
  };
  static constexpr TGenre kGenres[] = {
      {TDebuggerListeImage::dtOrvaChar, u"<tr><th>OrvaFont</th></tr>"},
      {TDebuggerListeImage::dtPng, u"<tr><th>PngImage</th></tr>"},
      {TDebuggerListeImage::dtTextBrut, u"<tr><th>Texte brut</th></tr>"},
  };
  QString lignes;
  for (const TGenre& genre : kGenres) {
    // A copy: reading a picture from the cache traces it again.
    const QStringList chaines = TDebuggerListeImage::Liste(genre.Type);
    // A kind with nothing recorded gets no heading either.
    if (chaines.isEmpty()) continue;
    lignes += QString::fromUtf16(genre.Titre);
    for (const QString& chaine : chaines) {
      switch (genre.Type) {
        case TDebuggerListeImage::dtOrvaChar: lignes += LigneGlyphes(chaine, imagesIntegrees); break;
        case TDebuggerListeImage::dtPng: lignes += LigneImage(chaine, imagesIntegrees); break;
        case TDebuggerListeImage::dtTextBrut: lignes += u"<tr><td>%1</td></tr>"_qs.arg(EchapperHTML(chaine)); break;
      }
    }
  }
  return lignes.isEmpty() ? QString() : u"<table border=\"1\">"_qs + lignes + u"</table>"_qs;
}

}  // namespace orvane
