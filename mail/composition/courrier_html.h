// One mail as the console composes it: an HTML body kept in pure ASCII
// (other characters as entities), recipients of three kinds, a subject,
// custom headers, attachments and a date, laid out as a MIME tree:
//
//   multipart/mixed (boundary B)                  the mail, collapsed to its one part
//     multipart/related (boundary B + "_Corps")   GetCorps, collapsed likewise
//       text/html; charset="us-ascii", 7bit       GetSectionHtml
//     application/pdf; name="releve.pdf", base64  AjouterPieceJointe, ...
//
//   TCourrierHtml mail(u"----=_Limite_1"_qs);
//   mail.AjouterDestinataireDeGenre(CreerNomEtAdresseEMail(u"Dupont"_qs, u"d@x.fr"_qs), gdeDirect);
//   mail.SetObjet(u"Réunion"_qs);
//   mail.SetContenuHtml(u"<html><body>Été</body></html>"_qs);   // "...&Eacute;t&eacute;..."
//   mail.Finaliser(TCourrierHtml::GetDateRfc822());
//   QString donnees = mail.EntetesEtContenu(compte);   // From, Reply-To, Sender, TO, CC, Subject, Date, ...
//
// Blind copies are never written. No header value (subject, custom line,
// name, address) may hold a CR or an LF: setting one raises. An HTML line
// longer than 998 octets is broken at a blank; one without a blank makes
// the HTML part go out quoted-printable (objet_mime.h). Not thread-safe.
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/base/textes_ressources.h"
#include "mail/composition/objet_mime.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvane {

OV_TEXTE_RESSOURCE(SAdresseEmailMalFormeeNommee, "L'adresse e-mail \"%s\" est mal formée.");

class TCourrierHtml : public TObjetMime {
 public:
  // The tree above with the boundary separateur.
  explicit TCourrierHtml(const QString& separateur);
  ~TCourrierHtml() override;

  // Appends the party to the list of that kind.
  void AjouterDestinataireDeGenre(const TypeNomEtAdresseEMail& nomEtAdresse, TypeGenreDestinataireEMail genre);
  void AjouterDestinatairesDeGenre(const TypeNomsEtAdressesEMail& nomsEtAdresses, TypeGenreDestinataireEMail genre);
  void AjouterEntetePersonnalise(const QString& entete);

  TObjetMime* GetCorps() const { return GetSection(0); }
  TObjetMime* GetSectionHtml() const { return GetCorps()->GetSection(0); }
  // The HTML part's content, its entities decoded.
  QString GetContenuHtml() const;
  // Stores the text with every character outside ASCII as its HTML entity
  // (named when the HTML table names it, else numeric).
  void SetContenuHtml(const QString& contenu);
  // "  </body>\r\n</html>".
  static QString FinHTML();

  // A base64 part named with the ASCII form of the name (blanks as "_"),
  // typed by its extension; empty bytes leave it without content.
  TObjetMime* AjouterPieceJointe(const QByteArray& pieceJointe, const QString& nomPieceJointe);

  virtual void Finaliser(const QString& dateRfc822) { FDateRfc822 = dateRfc822; }
  // The whole mail, headers first, as the SMTP DATA command sends it.
  QString EntetesEtContenu(const TypeInfoExpediteurSmtp& infoExpediteur) const;

  // "Tue, 05 Mar 2024 08:09:10 +0100": English names, the local zone.
  static QString GetDateRfc822();
  static QString DateRfc822(const QDateTime& locale);
  // The text after the first ".", empty without one.
  static QString ExtraireExtension(const QString& nomCompletFichier);
  // The media type of an extension (exact comparison); application/octet-stream
  // for any other.
  static QString TypeMediaDeExtension(const QString& extension);
  // One party per address of the typed text (separated by ",", ";" or "/",
  // or between "<" and ">"; quoted text dropped), all with the display name
  // of prenomParam and nomParam. False when an address does not match the pattern
  // or a quote or bracket is left open; an empty text gives no party.
  static bool TryConstruireNomsEtAdressesEMail(const QString& prenomParam, const QString& nomParam,
                                               const QString& email, TypeNomsEtAdressesEMail& nomsEtAdresses);
  // The same; raises SAdresseEmailMalFormeeNommee with email.
  static TypeNomsEtAdressesEMail ConstruireNomsEtAdressesEMail(const QString& prenom, const QString& nom,
                                                               const QString& email);

  const TypeDestinatairesEMail& GetDestinataires() const { return FDestinataires; }
  const QString& GetObjet() const { return FObjet; }
  void SetObjet(const QString& objet);
  void SetNomMailer(const QString& nomMailer);
  const QString& GetIdentifiant() const { return FIdentifiant; }
  // The Message-ID without its angle brackets.
  void SetIdentifiant(const QString& identifiant);
  // Written as the Sender header when not empty.
  void SetDeLaPartDe(const QString& deLaPartDe);
  bool GetAvecAttachement() const { return FAvecAttachement; }

 protected:
  TypeDestinatairesEMail FDestinataires;
  QString FObjet;
  QString FNomMailer;
  QString FIdentifiant;
  QString FDateRfc822;
  QString FDeLaPartDe;
  QStringList FEntetesSup;
  bool FAvecAttachement = false;
};

}  // namespace orvane
