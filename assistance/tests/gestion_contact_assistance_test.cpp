// The support web service's client against an HTTPS origin of the loopback
// that plays the service: chunked uploads with their headers and cookie,
// the request's JSON, the outcomes of scripted answers, an untrusted
// certificate, and the attachments' bookkeeping.
#include "assistance/gestion_contact_assistance.h"

#include "application/parametres/options_orvane.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/systeme/attente_application.h"
#include "testing/certificats_essai.h"
#include "testing/fabrique_progression_essai.h"
#include "testing/pool_http_essai.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {
namespace {

using test::TypeRequeteHttpEssai;
using test::TypeRouteHttpEssai;

// The literal ranges in the first test's table are written for a chunk of 262144 bytes, so
// changing the client's constant means rewriting them too.
constexpr int kMorceau = TGestionContactAssistance::kTailleMorceau;

// Builds a scripted answer with a JSON content type. The defaults give a plain "200 OK", so a case
// that passes only a body exercises the client's reading of that body and not of the HTTP status.
TypeRouteHttpEssai Json(const char* corps, int statut = 200, const char* texte = "OK") {
  return {statut, texte, {"Content-Type: application/json"}, corps};
}

// The term i * 7 repeats every 256 bytes, and a chunk is a multiple of 256, so alone it would make
// all chunks identical. The i / 251 term breaks this: byte 0 is 0, while byte 262144, the first of
// the second chunk, is 262144 / 251 = 1044, which is 20 once cut to a char. A chunk sent twice or
// in the wrong order therefore changes the reassembled bytes.
QByteArray Motif(qsizetype taille) {
  QByteArray octets(taille, Qt::Uninitialized);
  for (qsizetype i = 0; i < taille; ++i) octets[i] = char(i * 7 + i / 251);
  return octets;
}

// The position of each header name in the request's header list (-1 when absent).
int Rang(const TypeRequeteHttpEssai& r, QByteArrayView nom) {
  // Compares only what precedes the colon, ignoring case, and stops at the first match. As -1
  // sorts before every real position, an order check with EXPECT_LT says something about a header
  // only if its presence is checked separately.
  for (qsizetype i = 0; i < r.entetes.size(); ++i)
    if (r.entetes[i].left(r.entetes[i].indexOf(':')).compare(nom, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

class ContactAssistance : public test::TPoolHttpEssai {
 protected:
  void SetUp() override {
    // The base fixture must be set up first. The root then goes into the ROOT store without its
    // key; it is what makes the chain served by service_ acceptable, since a server whose root is
    // in no store makes the sending fail, as EchecsDuTransportEtDesFichiers shows.
    test::TPoolHttpEssai::SetUp();
    OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString());
  }
  // The final slash matters: the request lines expected below are this path followed directly by
  // "Upload" or "Mail". The port is read from the running server, so nothing here depends on a
  // fixed one.
  QString Base() const { return u"https://localhost:%1/assistance/v1/"_qs.arg(service_.Port()); }
  QList<TypeRequeteHttpEssai> Requetes(QByteArrayView verbe) const {
    QList<TypeRequeteHttpEssai> choisies;
    for (const TypeRequeteHttpEssai& r : service_.Requetes())
      if (r.Verbe() == verbe) choisies.append(r);
    return choisies;
  }
  // The stream is a local that dies on return, so this helper relies on AjouterFlux taking its own
  // copy of the content, the property that CopieDuFluxIndependante checks.
  static void AjouterOctets(TMailAssistance& mail, const QString& nom, const QByteArray& octets) {
    QBuffer flux;
    flux.setData(octets);
    flux.open(QIODevice::ReadOnly);
    mail.AjouterFlux(nom, flux);
  }

  // Must stay declared before service_, whose certificate callback reads it: members are destroyed
  // in reverse order, so the server is gone before its certificates are.
  test::TPkiEssai pki_;
  // Presents the server certificate with its key and the intermediate, but not the root, which the
  // client has to find in its own store.
  test::TServeurHttpEssai service_{[this] { return pki_.serveur.AvecCle({&pki_.intermediaire}); }};
  // Clients receive this as a raw pointer, as they do pool_, so the fixture is what keeps both
  // alive for the length of a test.
  IPtr<IAttente> attente_ = Creer<TAttenteApplicationSansFenetre>();
};

// Each attachment is cut in chunks of 256 KiB; a partial chunk names its
// range; the cookie of each "206" goes with what follows; the headers keep
// their order; the bytes arrive whole.
TEST_F(ContactAssistance, TeleversementParMorceaux) {
  // The length of plages is also the number of PUTs expected. An empty attachment gives no PUT at
  // all, and a file of exactly one chunk gives one PUT without a range. One byte more gives two
  // PUTs, the second carrying the single byte 262144. For 2 * 262144 + 10 = 524298 bytes, the
  // third PUT holds the last ten, 524288 to 524297.
  const struct {
    qsizetype taille;
    QStringList plages;  // the Content-Range of each PUT ("" when none)
  } cas[] = {
      {0, {}},
      {1, {u""_qs}},
      {kMorceau, {u""_qs}},
      {kMorceau + 1, {u"bytes 0-262143/262145"_qs, u"bytes 262144-262144/262145"_qs}},
      {2 * kMorceau + 10,
       {u"bytes 0-262143/524298"_qs, u"bytes 262144-524287/524298"_qs, u"bytes 524288-524297/524298"_qs}},
  };
  // Counts the "206" answers over all the cases, not per case, so each cookie value is unique in
  // the test. It is atomic because the server's callback writes it while the test body reads it.
  std::atomic<int> partiels{0};
  service_.Repondeur([&](const TypeRequeteHttpEssai& r) -> std::optional<TypeRouteHttpEssai> {
    if (r.Verbe() == "POST") return Json(R"({"Statut":0})");
    const QByteArray plage = r.Entete("Content-Range");
    const qsizetype barre = plage.indexOf('/');
    const qsizetype tiret = plage.indexOf('-');
    // Answers "206" as long as the range stops short of the total. For "bytes 0-262143/262145",
    // 262143 + 1 is less than 262145, so the upload is partial; for "bytes 262144-262144/262145",
    // 262145 is not less than 262145, so the final JSON is sent. A PUT without a range is complete
    // and goes straight to that JSON.
    if (!plage.isEmpty() &&
        plage.mid(tiret + 1, barre - tiret - 1).toLongLong() + 1 < plage.mid(barre + 1).toLongLong())
      return TypeRouteHttpEssai{206, "Partial Content", {"Set-Cookie: jeton=" + QByteArray::number(++partiels)}, ""};
    // The name returned differs on purpose from the "données.bin" that is sent: the check on the
    // post's JSON can then tell that the attachment is listed under the name the service gave,
    // with the identifier it gave.
    return Json(R"({"Statut":0,"UploadStatus":0,"NomFichier":"rangé.bin","IdentifiantFichier":"F-42"})");
  });
  // The options are shared by the whole program, so the key is kept here and put back at the end
  // of the test.
  const QString cle = OptionsCommunProduits().CourrierAssistance.cleapi;
  OptionsCommunProduits().CourrierAssistance.cleapi = u"CLE-ESSAI"_qs;
  // One client serves all the cases, so a cookie received in one case is still held in the next.
  // The cookie checks below count on this.
  TGestionContactAssistance contact(pool_.get(), attente_.get(), Base());
  for (const auto& c : cas) {
    SCOPED_TRACE(c.taille);
    // The server keeps the requests of the earlier cases too; this index marks where those of the
    // current case begin.
    const qsizetype avant = service_.Requetes().size();
    // Value of the counter before this case, from which the expected cookie numbers are derived.
    const int cookieAvant = partiels;
    TMailAssistance mail;
    const QByteArray octets = Motif(c.taille);
    AjouterOctets(mail, u"données.bin"_qs, octets);
    const IPtr<IResultat> r = contact.EnvoyerAttente(mail);
    EXPECT_FALSE(r->EstErreur()) << r->GetTexte().toStdString();
    const QList<TypeRequeteHttpEssai> toutes = service_.Requetes().mid(avant);
    // One PUT per expected range, then the post. It has to be an ASSERT, since the loop below
    // indexes the list up to that size.
    ASSERT_EQ(toutes.size(), c.plages.size() + 1);
    QByteArray recus;
    for (qsizetype i = 0; i < c.plages.size(); ++i) {
      const TypeRequeteHttpEssai& put = toutes[i];
      EXPECT_EQ(put.ligne, "PUT /assistance/v1/Upload HTTP/1.1");
      // A PUT without the header must compare equal to the empty string of the table, which is how
      // the single-chunk cases state that no range is sent.
      EXPECT_EQ(QString::fromUtf8(put.Entete("Content-Range")), c.plages[i]);
      EXPECT_EQ(put.Entete("Content-Type"), "application/octet-stream");
      EXPECT_EQ(put.Entete("Api-Key"), "CLE-ESSAI");
      EXPECT_EQ(QString::fromUtf8(put.Entete("X-Upload-Content-Name")), u"données.bin"_qs);
      // These are positions in the header list; cle hides, inside the loop, the saved key of the
      // same name. The order checked in all is Content-Type, Api-Key, X-Upload-Content-Name, then
      // Content-Range and Cookie when they are present.
      const int type = Rang(put, "Content-Type"), cle = Rang(put, "Api-Key"), nom = Rang(put, "X-Upload-Content-Name");
      EXPECT_LT(type, cle);
      EXPECT_LT(cle, nom);
      if (i > 0) {
        // PUT number i carries the cookie of the "206" given to the PUT before it. In the last
        // case the counter starts at 1, left by the fourth case, so the second PUT carries jeton=2
        // and the third jeton=3.
        EXPECT_EQ(put.Entete("Cookie"), "jeton=" + QByteArray::number(cookieAvant + int(i)));
        EXPECT_LT(Rang(put, "Content-Range"), Rang(put, "Cookie"));
        EXPECT_LT(nom, Rang(put, "Content-Range"));
      }
      recus += put.corps;
    }
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print hundreds of kilobytes of binary
    // data.
    EXPECT_TRUE(recus == octets);
    const TypeRequeteHttpEssai& post = toutes.last();
    EXPECT_EQ(post.ligne, "POST /assistance/v1/Mail HTTP/1.1");
    // The first three cases get no "206", so their post has no cookie. From the fourth case on,
    // the client holds one and the post carries it.
    EXPECT_EQ(post.AEntete("Cookie"), partiels != 0);
    const bool televerse = c.taille > 0;
    // An empty attachment was not uploaded, so it has no identifier and must not appear in the
    // post.
    EXPECT_EQ(post.corps.contains(R"("PiecesJointes":[{"Nom":"rangé.bin","Identifiant":"F-42"}])"), televerse)
        << post.corps.toStdString();
  }
  OptionsCommunProduits().CourrierAssistance.cleapi = cle;
}

// A "206" without Set-Cookie drops the cookie held: the next requests
// carry none.
TEST_F(ContactAssistance, CookieEffaceParUnPartielSansCookie) {
  // Two attachments of two chunks each make PUTs 1 to 4. The first chunk of each, PUTs 1 and 3, is
  // answered with "206", with a cookie and then without one; PUTs 2 and 4 complete their file.
  std::atomic<int> puts{0};
  service_.Repondeur([&](const TypeRequeteHttpEssai& r) -> std::optional<TypeRouteHttpEssai> {
    // An answer object without "Statut" counts as a success, which the check after the sending
    // relies on.
    if (r.Verbe() == "POST") return Json("{}");
    switch (++puts) {
      case 1: return TypeRouteHttpEssai{206, "Partial Content", {"Set-Cookie: session=S1"}, ""};
      case 3: return TypeRouteHttpEssai{206, "Partial Content", {}, ""};
      default: return Json(R"({"Statut":0,"UploadStatus":0,"NomFichier":"n","IdentifiantFichier":"i"})");
    }
  });
  TGestionContactAssistance contact(pool_.get(), attente_.get(), Base());
  TMailAssistance mail;
  // One byte over a chunk is the smallest size that brings a second PUT, hence a request on which
  // the effect of a "206" can be seen.
  AjouterOctets(mail, u"a"_qs, Motif(kMorceau + 1));
  AjouterOctets(mail, u"b"_qs, Motif(kMorceau + 1));
  EXPECT_FALSE(contact.EnvoyerAttente(mail)->EstErreur());
  const QList<TypeRequeteHttpEssai> r = service_.Requetes();
  // Four PUTs, then the post.
  ASSERT_EQ(r.size(), 5);
  EXPECT_FALSE(r[0].AEntete("Cookie"));
  EXPECT_EQ(r[1].Entete("Cookie"), "session=S1");
  // First chunk of the second attachment. The "200" that completed the first one had no Set-Cookie
  // either and yet the cookie is still sent: only a "206" replaces or drops it, and it is shared
  // by the attachments of one sending.
  EXPECT_EQ(r[2].Entete("Cookie"), "session=S1");
  // PUT 3 was answered by the "206" without a cookie, so nothing is left for the fourth PUT or for
  // the post.
  EXPECT_FALSE(r[3].AEntete("Cookie"));
  EXPECT_FALSE(r[4].AEntete("Cookie"));
}

// Without attachment: one POST whose JSON lists the request's members in
// order, line breaks as LF, no byte-order mark, and no progress touched.
TEST_F(ContactAssistance, DemandeSansPieceJointe) {
  service_.Route("/assistance/v1/Mail", Json(R"({"Statut":0})"));
  IPtr<test::TFabriqueProgressionEssai> fenetres(Creer<test::TFabriqueProgressionEssai>());
  const IPtr<IProgression> progression =
      CreerFabriqueProgression(fenetres.get())->CreerProgression(OvPOInfinie, u"Assistance"_qs);
  // Taken after the progress is created, so the calls made by the creation itself are not counted
  // and only those of the sending could change the number.
  const qsizetype appels = fenetres->appels.size();
  TGestionContactAssistance contact(pool_.get(), attente_.get(), Base());
  contact.SetProgression(progression.get());
  TMailAssistance mail;
  mail.SetExpediteur(u"prof@lycee.fr"_qs);
  mail.SetDestinataire(u"assistance@orvane.fr"_qs);
  mail.SetClientId(u"C-12"_qs);
  mail.SetProduit(u"Velmo"_qs);
  // The quotes check the JSON escaping, as the expected body holds them with a backslash.
  mail.SetSujet(u"Question \"urgente\""_qs);
  // Holds the three forms of line break, CRLF, a lone CR and a lone LF. Each must come out as a
  // single LF, and a CRLF must not give two.
  mail.SetDescription(u"<p>ligne 1</p>\r\n<p>ligne 2</p>\rfin\n"_qs);
  const IPtr<IResultat> r = contact.EnvoyerAttente(mail);
  EXPECT_FALSE(r->EstErreur());
  EXPECT_EQ(r->GetTexte(), u"Votre demande a été envoyée avec succès."_qs);
  const QList<TypeRequeteHttpEssai> requetes = service_.Requetes();
  ASSERT_EQ(requetes.size(), 1);
  const TypeRequeteHttpEssai& post = requetes[0];
  EXPECT_EQ(post.Verbe(), "POST");
  EXPECT_EQ(post.Entete("Content-Type"), "application/json; charset=utf-8");
  EXPECT_LT(Rang(post, "Content-Type"), Rang(post, "Api-Key"));
  // Here the key is the one the options hold by default, and the length checked next pins that it
  // travels whole.
  EXPECT_EQ(QString::fromUtf8(post.Entete("Api-Key")), OptionsCommunProduits().CourrierAssistance.cleapi);
  EXPECT_EQ(post.Entete("Api-Key").size(), 116);
  EXPECT_FALSE(post.AEntete("Cookie"));
  // Comparing the whole body settles several points at once: the order of the members, nothing
  // before the opening brace, and no "PiecesJointes" member when there is no attachment. In this
  // raw string \n is the two-character JSON escape, not a line break.
  EXPECT_EQ(
      QString::fromUtf8(post.corps),
      uR"({"AdresseExpediteur":"prof@lycee.fr","AdresseDestinataire":"assistance@orvane.fr","ClientId":"C-12",)"
      uR"("NomProduit":"Velmo","Sujet":"Question \"urgente\"","Corps":"<p>ligne 1</p>\n<p>ligne 2</p>\nfin\n"})"_qs);
  // A difference prints the recorded calls, which shows what the sending touched.
  EXPECT_EQ(fenetres->appels.size(), appels) << fenetres->appels.join(u" | "_qs).toStdString();
}

// The outcome of scripted answers to the upload of each attachment and to
// the post.
TEST_F(ContactAssistance, IssuesSelonLesReponses) {
  // Every failed result expected in the table starts with this text, followed by the reason.
  const QString echec = u"Votre demande n'a pas pu être envoyée.\r\n"_qs;
  const QString succes = u"Votre demande a été envoyée avec succès."_qs;
  // Heading for a single refused attachment. The case with two refused ones uses a plural wording,
  // spelled out in its row.
  const QString uneRefusee = u"\r\nLa pièce jointe suivante n'a pas été envoyée :\r\n"_qs;
  // Both the zero statuses and the identifier are needed for an attachment to reach the post;
  // other rows take away one of these elements at a time.
  const TypeRouteHttpEssai accepte =
      Json(R"({"Statut":0,"UploadStatus":0,"NomFichier":"a.zip","IdentifiantFichier":"F1"})");
  const TypeRouteHttpEssai postOk = Json(R"({"Statut":0})");
  // Used both as the answer to an upload, where it only marks the attachment as refused with an
  // empty reason, and as the answer to the post, where it fails the whole request with the HTTP
  // status text.
  const TypeRouteHttpEssai html500{500, "Internal Server Error", {"Content-Type: text/html"}, "<html>panne</html>"};
  // Only the answer to the post decides on an error here; refused attachments are listed under the
  // success text, and are left out when the post itself fails. An upload accepted without an
  // identifier is neither listed as refused nor put in the post, while one without "Statut" counts
  // as refused even with an identifier. For the post, "Statut" values 1 to 5 are failures; an
  // unknown number such as 9, or a number given as text, is a success.
  const struct {
    const char* nom;
    // Its length also sets how many attachments the loop creates.
    QList<TypeRouteHttpEssai> televersements;  // one per attachment a.zip, b.zip…
    TypeRouteHttpEssai post;
    bool enErreur;
    QString texte;
    bool avecPiecesJointes;
  } cas[] = {
      {"acceptée", {accepte}, postOk, false, succes, true},
      {"infectée",
       {Json(R"({"Statut":0,"UploadStatus":1,"NomInfection":"Eicar"})")},
       postOk,
       false,
       succes + uneRefusee + u"\ta.zip : Eicar"_qs,
       false},
      {"sans identifiant",
       {Json(R"({"Statut":0,"UploadStatus":0,"NomFichier":"a.zip"})")},
       postOk,
       false,
       succes,
       false},
      {"refus sans raison",
       {Json(R"({"Statut":0,"UploadStatus":2})")},
       postOk,
       false,
       succes + uneRefusee + u"\ta.zip : "_qs,
       false},
      {"statut de téléversement absent",
       {Json(R"({"UploadStatus":0,"IdentifiantFichier":"F1"})")},
       postOk,
       false,
       succes + uneRefusee + u"\ta.zip : "_qs,
       false},
      {"téléversement en erreur HTML", {html500}, postOk, false, succes + uneRefusee + u"\ta.zip : "_qs, false},
      {"deux refusées",
       {Json(R"({"Statut":0,"UploadStatus":1,"NomInfection":"X"})"), Json(R"({"Statut":1})")},
       postOk,
       false,
       succes + u"\r\nLes pièces jointes suivantes n'ont pas été envoyées :\r\n\ta.zip : X\r\n\tb.zip : "_qs,
       false},
      {"statut inconnu", {}, Json(R"({"Statut":9})"), false, succes, false},
      {"statut en texte", {}, Json(R"({"Statut":"4","Adresse":"x"})"), false, succes, false},
      {"statut 1",
       {},
       Json(R"({"Statut":1,"Exception":"Demande refusée"})"),
       true,
       echec + u"Demande refusée"_qs,
       false},
      {"statut 2",
       {},
       Json(R"({"Statut":2})"),
       true,
       echec + u"Impossible de se connecter à la base de données assistance"_qs,
       false},
      {"statut 3",
       {},
       Json(R"({"Statut":3,"Adresse":"x@y"})"),
       true,
       echec + u"Impossible d'envoyer le courrier à l'adresse x@y"_qs,
       false},
      {"statut 4 avec une pièce refusée",
       {Json(R"({"Statut":0,"UploadStatus":1,"NomInfection":"X"})")},
       Json(R"({"Statut":4,"Adresse":"x"})"),
       true,
       echec + u"Impossible d'envoyer le courrier à l'adresse x"_qs,
       false},
      {"statut 5",
       {},
       Json(R"({"Statut":5,"Adresse":"z"})"),
       true,
       echec + u"Impossible d'envoyer le courrier à l'adresse z"_qs,
       false},
      {"page HTML en 500", {}, html500, true, echec + u"Internal Server Error"_qs, false},
      {"200 qui n'est pas du JSON",
       {},
       {200, "OK", {"Content-Type: text/html"}, "<html>ok</html>"},
       true,
       echec + u"Le service d'assistance a fait une réponse illisible (200 OK)."_qs,
       false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const qsizetype avant = service_.Requetes().size();
    // Index of the next upload answer, restarted for each case. Uploads come in the order in which
    // the attachments were added, so answer 0 is for a.zip and answer 1 for b.zip.
    std::atomic<int> rang{0};
    service_.Repondeur([&](const TypeRequeteHttpEssai& r) -> std::optional<TypeRouteHttpEssai> {
      if (r.Verbe() == "POST") return c.post;
      return c.televersements.value(rang++);
    });
    TGestionContactAssistance contact(pool_.get(), attente_.get(), Base());
    TMailAssistance mail;
    // The names follow the index, 'a' + 0 giving a.zip and 'a' + 1 giving b.zip. Two bytes of
    // content fit in one chunk, so each attachment costs exactly one PUT.
    for (qsizetype i = 0; i < c.televersements.size(); ++i)
      AjouterOctets(mail, QString(QChar(char16_t(u'a' + i))) + u".zip"_qs, "PK");
    const IPtr<IResultat> r = contact.EnvoyerAttente(mail);
    EXPECT_EQ(r->EstErreur(), c.enErreur);
    EXPECT_EQ(r->GetTexte(), c.texte);
    const QList<TypeRequeteHttpEssai> requetes = service_.Requetes().mid(avant);
    // The post follows the uploads whatever their answers were: a refused attachment does not stop
    // the request.
    ASSERT_EQ(requetes.size(), c.televersements.size() + 1);
    EXPECT_EQ(requetes.last().corps.contains("PiecesJointes"), c.avecPiecesJointes);
  }
  // The callback refers to variables of the loop that no longer exist, so it must not stay
  // installed.
  service_.Repondeur(nullptr);
}

// The transport's failures give a failed result, and the attachments after
// the failing one and the post are not tried: an untrusted certificate, a
// closed port, a file that shrinks under the upload, a file of 2 GiB.
TEST_F(ContactAssistance, EchecsDuTransportEtDesFichiers) {
  const test::TPkiEssai autre;  // its root trusted nowhere
  // Built like the fixture's server, but on a second set of certificates whose root is added to no
  // store; the missing trust is the only thing that sets it apart.
  test::TServeurHttpEssai inconnu([&] { return autre.serveur.AvecCle({&autre.intermediaire}); });
  uint16_t portFerme = 0;
  {
    // The server exists just long enough to obtain a port number; at the end of this block it is
    // destroyed, and nothing listens there any more.
    test::TServeurHttpEssai ferme;
    portFerme = ferme.Port();
  }
  {
    SCOPED_TRACE("certificat non reconnu");
    TGestionContactAssistance contact(pool_.get(), attente_.get(),
                                      u"https://localhost:%1/assistance/v1/"_qs.arg(inconnu.Port()));
    TMailAssistance mail;
    const IPtr<IResultat> r = contact.EnvoyerAttente(mail);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_TRUE(r->GetTexte().startsWith(u"Votre demande n'a pas pu être envoyée.\r\n"_qs));
    // The refusal happens during the TLS handshake, before the request is sent, so nothing of the
    // mail reaches the server.
    EXPECT_TRUE(inconnu.Requetes().isEmpty());
  }
  {
    SCOPED_TRACE("port fermé");
    TGestionContactAssistance contact(pool_.get(), attente_.get(),
                                      u"https://localhost:%1/assistance/v1/"_qs.arg(portFerme));
    TMailAssistance mail;
    EXPECT_TRUE(contact.EnvoyerAttente(mail)->EstErreur());
  }
  const QString dossier = racines_.SousDossier(u"pj"_qs);
  {
    SCOPED_TRACE("fichier raccourci pendant l'envoi");
    const QString chemin = dossier + u"/journal.xml"_qs;
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three chunks, so that after the first one the client still has data to read from the file.
    f.write(Motif(3 * kMorceau));
    f.close();
    service_.Repondeur([&](const TypeRequeteHttpEssai&) -> std::optional<TypeRouteHttpEssai> {
      // Empties the file while the client waits for the answer to its first chunk. The "206" then
      // makes it go on to the second chunk, which can no longer be read.
      QFile::resize(chemin, 0);
      return TypeRouteHttpEssai{206, "Partial Content", {}, ""};
    });
    TGestionContactAssistance contact(pool_.get(), attente_.get(), Base());
    TMailAssistance mail;
    ASSERT_TRUE(mail.AjouterFichier(chemin));
    // The attachment is named after the file alone, without its folder, and the error text below
    // uses that name.
    EXPECT_EQ(mail.ListePJ().front()->NomFichier(), u"journal.xml"_qs);
    const IPtr<IResultat> r = contact.EnvoyerAttente(mail);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_TRUE(r->GetTexte().endsWith(u"La pièce jointe journal.xml ne peut pas être lue."_qs))
        << r->GetTexte().toStdString();
    // Only the first PUT arrived: neither the next chunk nor the post was sent. The count can be
    // absolute because the blocks above used other addresses.
    EXPECT_EQ(service_.Requetes().size(), 1);
    // The callback refers to chemin, which is local to this block.
    service_.Repondeur(nullptr);
  }
  {
    SCOPED_TRACE("2 Gio");
    // Unlike the blocks above, this one ends in a success: the oversized file is only reported as
    // refused, so the post needs an answer.
    service_.Route("/assistance/v1/Mail", Json("{}"));
    const qsizetype avant = service_.Requetes().size();
    const QString chemin = dossier + u"/base.zip"_qs;
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // That is 2147483648 bytes, one more than an int32_t can hold. The shift is done on a qint64
    // because the same shift on an int would not fit.
    ASSERT_TRUE(f.resize(qint64{1} << 31));  // sparse
    f.close();
    TGestionContactAssistance contact(pool_.get(), attente_.get(), Base());
    TMailAssistance mail;
    mail.AjouterFichier(chemin);
    // The total is capped at 2147483647 and doesn't wrap to a negative number.
    EXPECT_EQ(mail.TailleTotale(), std::numeric_limits<int32_t>::max());
    const IPtr<IResultat> r = contact.EnvoyerAttente(mail);
    EXPECT_FALSE(r->EstErreur());
    // The file is listed as refused with an empty reason, under the success text.
    EXPECT_TRUE(r->GetTexte().endsWith(u"\r\n\tbase.zip : "_qs)) << r->GetTexte().toStdString();
    const QList<TypeRequeteHttpEssai> requetes = service_.Requetes().mid(avant);
    // No PUT was made: the file was turned down before a single chunk was sent.
    ASSERT_EQ(requetes.size(), 1);
    EXPECT_EQ(requetes[0].Verbe(), "POST");
  }
}

// A name already in the list is dropped, its size not counted; the first
// attachment of that name stays. The stream is copied from its beginning.
TEST(MailAssistance, NomsEnDoubleEtTailleTotale) {
  TMailAssistance mail;
  QBuffer a;
  a.setData("12345");
  a.open(QIODevice::ReadOnly);
  // Moves the stream past its start, so that a copy begun at the current position would give "45"
  // and not "12345".
  a.seek(3);
  QBuffer b;
  b.setData("0123456789");
  b.open(QIODevice::ReadOnly);
  EXPECT_TRUE(mail.AjouterFlux(u"x.txt"_qs, a));
  EXPECT_FALSE(mail.AjouterFlux(u"x.txt"_qs, b));
  // Names are compared with their case, so X.txt is a different attachment from x.txt. The stream
  // refused just above can still be added under another name.
  EXPECT_TRUE(mail.AjouterFlux(u"X.txt"_qs, b));
  EXPECT_FALSE(mail.AjouterFichier(u"/un/dossier/x.txt"_qs));
  // 5 bytes from the first stream and 10 from the second; the refused additions count for nothing.
  EXPECT_EQ(mail.TailleTotale(), 15);
  ASSERT_EQ(mail.ListePJ().size(), 2u);
  EXPECT_EQ(mail.ListePJ()[0]->FluxFichier().readAll(), "12345");
  // Nothing has been uploaded yet, so the attachment has no JSON to give.
  EXPECT_FALSE(mail.ListePJ()[0]->JSONValue().has_value());
}

// The attachment keeps the stream's whole content as it was when added,
// whatever the caller does with the stream or its bytes afterwards: a
// memory stream over bytes of its own, over a caller's array, over raw
// memory the caller then overwrites, written then read, and a file longer
// than the copy's block, each positioned past its start.
TEST(MailAssistance, CopieDuFluxIndependante) {
  // 5 * 524288 + 3 = 2621443 bytes; the three extra bytes leave an incomplete block at the end of
  // the copy.
  const QByteArray octets = Motif((qsizetype{5} << 19) + 3);
  // Built from pointer and size to force a real copy. A plain QByteArray copy would share its
  // memory with octets, and the memset below, which goes around Qt's copy-on-write, would then
  // also overwrite the expected bytes.
  QByteArray brut(octets.constData(), octets.size());
  // Sharing memory with octets does no harm here: fill() detaches before it writes, so only
  // externe changes.
  QByteArray externe = octets;
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString chemin = dossier.filePath(u"pj.bin"_qs);
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(octets), octets.size());
  }
  // Each case opens a stream, then alters it or its source once the attachment has been added. A
  // copy that still depended on the original would read the altered bytes.
  const struct {
    const char* nom;
    std::function<std::unique_ptr<QIODevice>()> ouvrir;
    std::function<void(QIODevice&)> changer;  // after the attachment is added
  } cas[] = {
      {"tampon propre",
       [&] {
         auto b = std::make_unique<QBuffer>();
         b->setData(octets);
         b->open(QIODevice::ReadOnly);
         return b;
       },
       [](QIODevice& d) { static_cast<QBuffer&>(d).setData("autre"); }},
      {"tableau de l'appelant",
       [&] {
         // The buffer works directly on externe, not on a copy, so filling externe changes what
         // the stream would read.
         auto b = std::make_unique<QBuffer>(&externe);
         b->open(QIODevice::ReadOnly);
         return b;
       },
       [&](QIODevice&) { externe.fill('x'); }},
      {"mémoire brute",
       [&] {
         auto b = std::make_unique<QBuffer>();
         // fromRawData takes no copy: the stream reads the memory of brut itself, which must
         // therefore outlive it.
         b->setData(QByteArray::fromRawData(brut.constData(), brut.size()));
         b->open(QIODevice::ReadOnly);
         return b;
       },
       [&](QIODevice&) { std::memset(const_cast<char*>(brut.constData()), 'x', size_t(brut.size())); }},
      {"tampon écrit puis lu",
       [&] {
         auto b = std::make_unique<QBuffer>();
         b->open(QIODevice::ReadWrite);
         // Writing leaves the stream's position at its end, as for a caller that has just produced
         // the content.
         b->write(octets);
         return b;
       },
       [](QIODevice& d) {
         // Overwrites the beginning of the stream's own content, without changing its length.
         d.seek(0);
         d.write("changé");
       }},
      {"fichier",
       [&] {
         auto f = std::make_unique<QFile>(chemin);
         f->open(QIODevice::ReadOnly);
         return f;
       },
       [&](QIODevice&) {
         QFile f(chemin);
         // Truncates the file on disk while the stream given to the mail is still open on it. The
         // ASSERT leaves only this lambda.
         ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::unique_ptr<QIODevice> flux = c.ouvrir();
    // Every stream is handed over at position 1000, yet the size expected is that of the whole
    // content, so the copy has to go back to the start.
    flux->seek(1000);
    TMailAssistance mail;
    ASSERT_TRUE(mail.AjouterFlux(u"pj.bin"_qs, *flux));
    // Must come before the size and the content are read, otherwise a copy made late would go
    // unnoticed.
    c.changer(*flux);
    EXPECT_EQ(mail.TailleTotale(), octets.size());
    EXPECT_TRUE(mail.ListePJ().front()->FluxFichier().readAll() == octets);
  }
}

// The test address of the options replaces the one given.
TEST(GestionContactAssistance, AdresseDeTest) {
  auto& options = OptionsCommunProduits().CourrierAssistance;
  // A copy by value, unlike the reference above, so it keeps the state to restore.
  const auto anciennes = options;
  // An empty address selects the default one. The null pool and wait objects are enough here
  // because only the address is asked for, and nothing is sent.
  EXPECT_EQ(TGestionContactAssistance(nullptr, nullptr, QString()).Url(), TGestionContactAssistance::UrlParDefaut());
  EXPECT_EQ(TGestionContactAssistance(nullptr, nullptr, u"https://h/p/"_qs).Url(), u"https://h/p/"_qs);
  options.urltestactive = true;
  options.urltest = u"https://essai.local/assistance/v1"_qs;
  // The test address wins over the one given, and gets the final slash that it lacks in the
  // options.
  EXPECT_EQ(TGestionContactAssistance(nullptr, nullptr, u"https://h/p/"_qs).Url(),
            u"https://essai.local/assistance/v1/"_qs);
  options = anciennes;
}

}  // namespace
}  // namespace orvane
