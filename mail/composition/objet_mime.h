// A MIME part of a mail: its header lines and either a content, already in
// its transfer encoding, or sub-parts separated by a boundary. EnChaine
// writes the tree as the text that the SMTP DATA command sends: CRLF line
// ends, header lines folded after each "; " and their non-ASCII words
// encoded (encodage_entete_mime.h), a blank line before each body.
//
//   TObjetMime mail(u"multipart/mixed"_qs, QString());
//   mail.SetSeparateur(u"----=_Limite_1"_qs);
//   TObjetMime* texte = mail.AjouterSection(u"text/plain; charset=\"utf-8\""_qs, u"base64"_qs);
//   texte->SetContenu(TObjetMime::EncoderEnBase64(u"Bonjour"_qs.toUtf8()));
//   QString donnees = mail.EnChaine({u"Subject: Réunion"_qs}, true);
//     // MIME-Version: 1.0 / Content-Type: multipart/mixed / Subject: =?utf-8?Q?R=C3=A9union?= / ...
//
// Header lines never hold a CR or an LF (a header of its own would slip
// in): adding one raises. A physical header line longer than 998 octets is
// folded at its last blank within the limit, or at the limit when it has
// none there (the next line then begins with a blank of its own, which
// unfolding keeps). A content written as it is (no transfer encoding, 7bit
// or 8bit) with a line longer than 998 octets is written quoted-printable
// from its UTF-8 bytes, its header saying so. A part owns its sub-parts.
// Not thread-safe: one thread at a time.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SEnteteMimeAvecSautDeLigne, "Un en-tête de courrier ne peut pas contenir de saut de ligne.");

class TObjetMime : public TObject {
 public:
  // The longest physical header line, in octets.
  static constexpr qsizetype kLongueurMaxLigneEntete = 998;
  // The longest line of a content written as it is, in octets, CR LF excluded.
  static constexpr qsizetype kLongueurMaxLigneContenu = 998;
  // The longest line of a quoted-printable content, soft break included.
  static constexpr qsizetype kLongueurMaxLigneQuotedPrintable = 76;

  // A part whose headers begin with "Content-Type: " and the media type,
  // then "Content-Transfer-Encoding: " and the encoding when one is given.
  TObjetMime(const QString& typeMedia, const QString& codage);
  ~TObjetMime() override;

  // Appends a header line; raises SEnteteMimeAvecSautDeLigne for a CR or an LF.
  void AjouterEntete(const QString& entete);
  // A new sub-part, appended, owned by this part.
  TObjetMime* AjouterSection(const QString& typeMedia, const QString& codage);
  const QStringList& GetEntetes() const { return FEntetes; }
  qsizetype GetNombreSections() const { return static_cast<qsizetype>(FSections.size()); }
  // Raises ERangeError outside 0 .. GetNombreSections() - 1.
  TObjetMime* GetSection(qsizetype indice) const;
  // Frees every sub-part; headers and content stay.
  void Vider();

  // The content, already in its transfer encoding (moved in).
  void SetContenu(QString contenu) { FContenu = std::move(contenu); }
  const QString& GetContenu() const { return FContenu; }
  void SetSeparateur(const QString& separateur) { FSeparateur = separateur; }
  const QString& GetSeparateur() const { return FSeparateur; }
  // A part with exactly one sub-part is then written as that sub-part.
  void SetReduireSiUneSeuleSection(bool reduire) { FReduireSiUneSeuleSection = reduire; }

  // The part's text, ending with CRLF. entetesSupplementaires follow the
  // part's own headers (they raise as AjouterEntete does); conteneur: the
  // top of a message, with "MIME-Version: 1.0" first.
  virtual QString EnChaine(const QStringList& entetesSupplementaires, bool conteneur) const;

  // Raises SEnteteMimeAvecSautDeLigne when the text holds a CR or an LF.
  static void VerifierEntete(const QString& valeur);
  // The bytes in Base64, lines of 76 characters separated by CRLF.
  static QString EncoderEnBase64(QByteArrayView contenu);
  // The text's UTF-8 bytes in quoted-printable: each CR LF, lone CR or
  // lone LF a line break, lines of 76 characters at most.
  static QString EncoderEnQuotedPrintable(QStringView texte);
  // The line cut after each "; " whose ";" follows no blank, the rest on
  // lines beginning with a TAB.
  static QStringList Replier(const QString& ligne);
  // The line with CRLF inserted before blanks so that no physical line
  // passes kLongueurMaxLigneEntete octets; a stretch without blank that long
  // is cut at the limit, CRLF and a blank inserted.
  static QString ReplierLongueur(const QString& ligne);

 protected:
  // Appends the part's text, as EnChaine answers it, to texte.
  void Ecrire(QString& texte, const QStringList& entetesSupplementaires, bool conteneur) const;
  // A length that the text seldom passes, so that it is written into one buffer.
  qsizetype TailleEstimee(const QStringList& entetesSupplementaires) const;

  QStringList FEntetes;
  QString FContenu;
  std::vector<std::unique_ptr<TObjetMime>> FSections;
  QString FSeparateur;
  bool FReduireSiUneSeuleSection = false;
};

}  // namespace orvane
