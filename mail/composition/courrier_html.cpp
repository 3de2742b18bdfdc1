/*
 * Builds an HTML mail as a tree of MIME sections and writes its headers. The constructor lays out
 * the levels, SetContenuHtml fills the innermost one with ASCII text in short lines, and
 * attachments join the outermost. The setters check a value before storing it, and
 * EntetesEtContenu puts the stored values in front of the content, so they must be set before it
 * is called. Static helpers split an address field into parties and choose an attachment's media
 * type.
 */
#include "mail/composition/courrier_html.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/text/chaines.h"
#include "foundation/text/echappements.h"
#include "foundation/text/encodage.h"
#include "foundation/text/entites_html_par_defaut.h"
#include "foundation/text/entites_sgml.h"
#include "foundation/text/normalisation.h"
#include "mail/composition/encodage_entete_mime.h"

#include <QHash>
#include <QRegularExpression>

#include <utility>

namespace orvane {

namespace {

constexpr char16_t kCrLf[] = u"\r\n";
// The longest line that Internet mail allows, its CR LF not counted.
constexpr qsizetype kLongueurMaxLigneHtml = 998;

// Each line longer than the limit broken at its last blank within it (the
// blank becomes the line break, which HTML renders alike).
QString CouperLignesLongues(const QString& texte) {
  QString sortie;
  sortie.reserve(texte.size() + texte.size() / kLongueurMaxLigneHtml * 2);
  // Start of the line under examination. It runs ahead of the next variable, the first character
  // not yet copied, because short lines are stepped over and copied later in one piece.
  qsizetype debutLigne = 0;
  qsizetype copie = 0;
  // The next line feed at or after the line's start, searched again only
  // once passed (-1: none left), so that a text without line feeds is read once.
  qsizetype fin = texte.indexOf(u'\n');
  while (texte.size() - debutLigne > kLongueurMaxLigneHtml) {
    if (fin >= 0 && fin < debutLigne) fin = texte.indexOf(u'\n', debutLigne);
    if (fin >= 0 && fin - debutLigne <= kLongueurMaxLigneHtml) {
      debutLigne = fin + 1;
      continue;
    }
    qsizetype coupe = -1;
    // The search goes backwards from the character just after the limit: a blank there leaves a
    // line of exactly 998. The loop's condition guarantees that this index exists. The line's
    // first character is not tried, as breaking there would only make an empty line.
    for (qsizetype i = debutLigne + kLongueurMaxLigneHtml; i > debutLigne; --i)
      if (texte[i] == u' ' || texte[i] == u'\t') {
        coupe = i;
        break;
      }
    if (coupe < 0) {
      // No blank to break at: the line stays whole.
      if (fin < 0) break;
      debutLigne = fin + 1;
      continue;
    }
    sortie += QStringView(texte).sliced(copie, coupe - copie);
    sortie += QString::fromUtf16(kCrLf);
    // Skips the blank, which the line break replaces. With the last blank at 990, characters 0 to
    // 989 are copied and the next line starts at 991.
    copie = coupe + 1;
    debutLigne = coupe + 1;
  }
  // Still zero only if nothing was cut, since a cut moves it to 2 at least; the text is then
  // returned without a copy.
  if (copie == 0) return texte;
  sortie += QStringView(texte).sliced(copie);
  return sortie;
}

// A party as a header writes it: its text form, its quoted name kept whole.
QString Partie(const TypeNomEtAdresseEMail& partie) {
  return TEncodageEnteteMime::EncoderEntete(EnTexte(partie), true);
}

// "N: a" or "N: a," / "\tb," / "\tc": one party per header line.
void AjouterListe(const QString& nom, const TypeNomsEtAdressesEMail& parties, QStringList& entetes) {
  // An empty list adds no line at all, so a mail without copies has no CC header.
  for (size_t i = 0; i < parties.size(); ++i) {
    const QString debut = i == 0 ? nom + u": "_qs : u"\t"_qs;
    entetes.append(debut + Partie(parties[i]) + (i + 1 < parties.size() ? u","_qs : QString()));
  }
}

// The table is filled once, at the first call, and shared afterwards. Keys are in lower case
// without the dot and are compared exactly.
const QHash<QString, QString>& TypesMedia() {
  static const QHash<QString, QString> kTypes = [] {
    const std::pair<const char16_t*, const char16_t*> table[] = {
        {u"txt", u"text/plain"},
        {u"htm", u"text/html"},
        {u"html", u"text/html"},
        {u"css", u"text/css"},
        {u"png", u"image/png"},
        {u"gif", u"image/gif"},
        {u"jpg", u"image/jpeg"},
        {u"jpeg", u"image/jpeg"},
        {u"bmp", u"image/bmp"},
        {u"tif", u"image/tiff"},
        {u"bz2", u"application/x-bzip"},
        {u"gz", u"application/x-gzip"},
        {u"tar", u"application/x-tar"},
        {u"zip", u"application/zip"},
        {u"aif", u"audio/aiff"},
        {u"aiff", u"audio/aiff"},
        {u"mid", u"audio/mid"},
        {u"midi", u"audio/mid"},
        {u"mp3", u"audio/mpeg"},
        {u"ogg", u"audio/ogg"},
        {u"wav", u"audio/wav"},
        {u"wma", u"audio/x-ms-wma"},
        {u"asf", u"video/x-ms-asf"},
        {u"asx", u"video/x-ms-asf"},
        {u"avi", u"video/avi"},
        {u"mpg", u"video/mpeg"},
        {u"mpeg", u"video/mpeg"},
        {u"wmv", u"video/x-ms-wmv"},
        {u"wmx", u"video/x-ms-wmx"},
        {u"xml", u"application/xml"},
        {u"xsl", u"application/xslt+xml"},
        {u"doc", u"application/msword"},
        {u"rtf", u"application/msword"},
        {u"xls", u"application/excel"},
        {u"pps", u"application/vnd.ms-powerpoint"},
        {u"ppt", u"application/vnd.ms-powerpoint"},
        {u"pdf", u"application/pdf"},
        {u"ai", u"application/postscript"},
        {u"eps", u"application/postscript"},
        {u"psd", u"image/psd"},
        {u"swf", u"application/x-shockwave-flash"},
        {u"ra", u"audio/vnd.rn-realaudio"},
        {u"ram", u"audio/x-pn-realaudio"},
        {u"rm", u"application/vnd.rn-realmedia"},
        {u"rv", u"video/vnd.rn-realvideo"},
        {u"exe", u"application/x-msdownload"},
    };
    QHash<QString, QString> types;
    for (const auto& [extension, type] : table) types.insert(QString::fromUtf16(extension), QString::fromUtf16(type));
    return types;
  }();
  return kTypes;
}

bool AdresseValide(const QString& adresse) {
  static const QRegularExpression kMotif(u"^([^\\s@\\.]+\\.)*[^\\s@\\.]+@([^\\s@\\.]+\\.)+[^\\s@\\.]+$"_qs);
  return kMotif.match(adresse).hasMatch();
}

}  // namespace

// Two nested multiparts around one HTML section: mixed for the mail and its attachments, related
// for the body. The inner separator is the outer one with "_Corps" added, "X" giving "X_Corps".
// Each separator is written in the Content-Type and also given to its object; the two must agree,
// because a mail reader finds the sections by the value in the header.
TCourrierHtml::TCourrierHtml(const QString& separateur)
    : TObjetMime(Format(u"multipart/mixed; boundary=\"%s\"", {separateur}), QString()) {
  SetSeparateur(separateur);
  SetReduireSiUneSeuleSection(true);
  const QString separateurCorps = separateur + u"_Corps"_qs;
  TObjetMime* corps = AjouterSection(
      Format(u"multipart/related; type=\"%0:s\"; boundary=\"%1:s\"", {u"text/html"_qs, separateurCorps}), QString());
  corps->SetSeparateur(separateurCorps);
  corps->SetReduireSiUneSeuleSection(true);
  // The section promises ASCII and 7bit, and SetContenuHtml keeps that promise by replacing other
  // characters with entities and cutting long lines.
  corps->AjouterSection(u"text/html; charset=\"us-ascii\""_qs, u"7bit"_qs);
}

TCourrierHtml::~TCourrierHtml() = default;

void TCourrierHtml::AjouterDestinataireDeGenre(const TypeNomEtAdresseEMail& nomEtAdresse,
                                               TypeGenreDestinataireEMail genre) {
  // Both fields are checked before the party is stored, so a check that raises leaves the list as
  // it was.
  VerifierEntete(nomEtAdresse.Nom);
  VerifierEntete(nomEtAdresse.Adresse);
  // The kind's numeric value is the index of its list, so the array needs a place for each value
  // of the enumeration.
  FDestinataires[static_cast<size_t>(genre)].push_back(nomEtAdresse);
}

void TCourrierHtml::AjouterDestinatairesDeGenre(const TypeNomsEtAdressesEMail& nomsEtAdresses,
                                                TypeGenreDestinataireEMail genre) {
  for (const TypeNomEtAdresseEMail& partie : nomsEtAdresses) AjouterDestinataireDeGenre(partie, genre);
}

void TCourrierHtml::AjouterEntetePersonnalise(const QString& entete) {
  VerifierEntete(entete);
  FEntetesSup.append(entete);
}

QString TCourrierHtml::GetContenuHtml() const {
  // Undoes the entities but not the line cuts: where SetContenuHtml broke a long line, the text
  // read back has a line break in place of the blank.
  return DecoderEntites(GetSectionHtml()->GetContenu(), TEntitesHtmlParDefaut::GetEntitesHtml(), false);
}

void TCourrierHtml::SetContenuHtml(const QString& contenu) {
  // The replacement comes first because it lengthens the text: one accented letter becomes an
  // entity of several characters, and lines cut beforehand could pass the limit again.
  GetSectionHtml()->SetContenu(CouperLignesLongues(
      RemplacerCaracteresNonEncodables(contenu, *TEncodage::ASCII(), TEntitesHtmlParDefaut::GetEntitesHtml())));
}

QString TCourrierHtml::FinHTML() { return u"  </body>\r\n</html>"_qs; }

TObjetMime* TCourrierHtml::AjouterPieceJointe(const QByteArray& pieceJointe, const QString& nomPieceJointe) {
  // This name goes unencoded into quoted header parameters, hence the ASCII form. The extension
  // below is still taken from the name as given.
  const QString nom = NomFichierAsciiSansEspaces(nomPieceJointe);
  TObjetMime* piece = AjouterSection(
      TypeMediaDeExtension(ExtraireExtension(nomPieceJointe)) + u"; "_qs + Format(u"name=\"%s\"", {nom}), u"base64"_qs);
  piece->AjouterEntete(Format(u"Content-Description: %s", {nom}));
  piece->AjouterEntete(Format(u"Content-Disposition: attachment; filename=\"%s\"", {nom}));
  // An empty attachment keeps its section and headers, without content.
  if (!pieceJointe.isEmpty()) piece->SetContenu(EncoderEnBase64(pieceJointe));
  FAvecAttachement = true;
  return piece;
}

// Writes the fields as they stand at the time of the call. Reply-To and Sender are left out when
// empty, but Subject, Date, X-Mailer and Message-ID are written in any case, so the converter
// calls Finaliser with the date first.
QString TCourrierHtml::EntetesEtContenu(const TypeInfoExpediteurSmtp& infoExpediteur) const {
  QStringList entetes;
  entetes.append(u"From: "_qs + Partie(infoExpediteur.NomEtAdresse));
  if (!infoExpediteur.AdresseReponse.isEmpty()) entetes.append(u"Reply-To: "_qs + infoExpediteur.AdresseReponse);
  if (!FDeLaPartDe.isEmpty()) entetes.append(u"Sender: "_qs + FDeLaPartDe);
  // Only direct and copy recipients get a header; another kind of recipient appears in none until
  // it is added here.
  AjouterListe(u"TO"_qs, FDestinataires[static_cast<size_t>(TypeGenreDestinataireEMail::gdeDirect)], entetes);
  AjouterListe(u"CC"_qs, FDestinataires[static_cast<size_t>(TypeGenreDestinataireEMail::gdeEnCopie)], entetes);
  entetes.append(u"Subject: "_qs + FObjet);
  entetes.append(u"Date: "_qs + FDateRfc822);
  entetes.append(u"X-Mailer: "_qs + FNomMailer);
  entetes.append(u"Message-ID: <"_qs + FIdentifiant + u'>');
  // The custom headers come last, in the order in which they were added.
  entetes += FEntetesSup;
  return EnChaine(entetes, true);
}

QString TCourrierHtml::GetDateRfc822() { return DateRfc822(QDateTime::currentDateTime()); }

QString TCourrierHtml::DateRfc822(const QDateTime& locale) {
  // The English names are fixed by the mail date format and must not follow the user's language.
  // Qt numbers days from 1 for Monday and months from 1, hence the two subtractions below.
  static constexpr const char16_t* kJours[] = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};
  static constexpr const char16_t* kMois[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                              u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  const QDate date = locale.date();
  const QTime heure = locale.time();
  QString texte =
      Format(u"%0:s, %1:.2d %2:s %3:.4d %4:.2d:%5:.2d:%6:.2d",
             {QString::fromUtf16(kJours[date.dayOfWeek() - 1]), date.day(), QString::fromUtf16(kMois[date.month() - 1]),
              date.year(), heure.hour(), heure.minute(), heure.second()});
  // The bias: minutes to add to the local time to reach universal time.
  int biais = -locale.offsetFromUtc() / 60;
  // The bias has the opposite sign of the written offset. Two hours ahead of universal time is a
  // bias of -120 and gives "+0200"; five hours behind is 300 and gives "-0500". Zero is written
  // "+0000".
  texte += biais > 0 ? u" -"_qs : u" +"_qs;
  if (biais <= 0) biais = -biais;
  return texte + Format(u"%0:.2d%1:.2d", {biais / 60, biais % 60});
}

QString TCourrierHtml::ExtraireExtension(const QString& nomCompletFichier) {
  const qsizetype point = nomCompletFichier.indexOf(u'.');
  return point < 0 ? QString() : nomCompletFichier.mid(point + 1);
}

QString TCourrierHtml::TypeMediaDeExtension(const QString& extension) {
  // An extension that the table lacks, the empty one included, gives the generic binary type.
  return TypesMedia().value(extension, u"application/octet-stream"_qs);
}

// Reads the field one character at a time, splitting at ",", "/" and ";", and gives the same
// display name to each address found. It returns false at the first malformed piece.
bool TCourrierHtml::TryConstruireNomsEtAdressesEMail(const QString& prenomParam, const QString& nomParam,
                                                     const QString& email, TypeNomsEtAdressesEMail& nomsEtAdresses) {
  const QString prenom = ElaguerBlancsEtControles(prenomParam).toString();
  const QString nom = ElaguerBlancsEtControles(nomParam).toString();
  // The space is added only between two non-empty names: "Ana" and "Roy" give "Ana Roy", "Roy"
  // alone stays "Roy".
  const QString affiche = prenom.isEmpty() ? nom : nom.isEmpty() ? prenom : prenom + u' ' + nom;
  QStringList adresses;
  QString rassemble;
  bool guillemets = false;
  bool chevrons = false;
  // The gathered characters, trimmed, as one address (nothing when empty).
  const auto terminer = [&] {
    const QString adresse = ElaguerBlancsEtControles(rassemble).toString();
    rassemble.clear();
    if (adresse.isEmpty()) return true;
    if (!AdresseValide(adresse)) return false;
    adresses.append(adresse);
    return true;
  };
  for (const QChar c : email) {
    if (c == u'"') {
      if (chevrons) return false;
      guillemets = !guillemets;
    } else if (guillemets) {
      continue;
    } else if (c == u',' || c == u'/' || c == u';') {
      if (chevrons || !terminer()) return false;
    } else if (c == u'<') {
      if (chevrons) return false;
      chevrons = true;
    } else if (c == u'>') {
      if (!chevrons || !AdresseValide(rassemble)) return false;
      chevrons = false;
      // Taking the text also empties it, so the separator that follows does not add the same
      // address twice.
      adresses.append(std::exchange(rassemble, QString()));
    } else {
      rassemble += c;
    }
  }
  // The end of the field acts as a last separator, and a quote or chevron left open refuses the
  // whole field. An empty field succeeds with no party.
  if (guillemets || chevrons || !terminer()) return false;
  TypeNomsEtAdressesEMail parties;
  for (const QString& adresse : adresses) parties.push_back(CreerNomEtAdresseEMail(affiche, adresse));
  // The caller's list is replaced only here, on success; after false it still holds what it held
  // before.
  nomsEtAdresses = std::move(parties);
  return true;
}

TypeNomsEtAdressesEMail TCourrierHtml::ConstruireNomsEtAdressesEMail(const QString& prenom, const QString& nom,
                                                                     const QString& email) {
  TypeNomsEtAdressesEMail parties;
  // The exception quotes the whole field, not just the piece that was refused.
  if (!TryConstruireNomsEtAdressesEMail(prenom, nom, email, parties))
    throw Exception(SAdresseEmailMalFormeeNommee, {email});
  return parties;
}

void TCourrierHtml::SetObjet(const QString& objet) {
  // Checked before the assignment, so a value that raises leaves the former subject in place. The
  // three setters below keep the same order.
  VerifierEntete(objet);
  FObjet = objet;
}

void TCourrierHtml::SetNomMailer(const QString& nomMailer) {
  VerifierEntete(nomMailer);
  FNomMailer = nomMailer;
}

void TCourrierHtml::SetIdentifiant(const QString& identifiant) {
  VerifierEntete(identifiant);
  // Stored without angle brackets, which EntetesEtContenu adds around it in the Message-ID.
  FIdentifiant = identifiant;
}

void TCourrierHtml::SetDeLaPartDe(const QString& deLaPartDe) {
  VerifierEntete(deLaPartDe);
  FDeLaPartDe = deLaPartDe;
}

}  // namespace orvane
