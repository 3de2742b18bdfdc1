/*
 * Checks the extra data sent with a service call: the token of the caller's session and the
 * caller's preferred languages. On the calling side a manager writes them as bytes; on the serving
 * side a manager reads them and returns a transaction, whose Debuter installs the session and
 * languages and whose Terminer puts the former state back. The tests follow that path through
 * Ecrire and Lire, with single managers and composites, then cover refusals, the account check, a
 * failure halfway through a composite, and a composite that is itself serialised. The preferred
 * languages belong to the thread, so the fixture saves and restores them.
 */
#include "sessions/donnees_annexes_session.h"

#include "application/identite/information_application_programme.h"
#include "application/langues/langues_preferees.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "sessions/session_courante.h"
#include "sessions/tests/sessions_essai.h"
#include "testing/securisation_compte_essai.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using test::TSecurisationCompteEssai;
using test::sessions::Id;
using test::sessions::TInstanciateurEssai;

// Sixteen different bytes, so that a byte out of place shows in the comparison.
constexpr TGUID kJeton = TGUID::Parse("{01020304-0506-0708-090A-0B0C0D0E0F10}");
// The first three fields are written low byte first: 01020304 becomes 04030201, 0506 becomes 0605
// and 0708 becomes 0807. The last eight bytes keep the order of the text.
const char kJetonHexa[] = "0403020106050807090a0b0c0d0e0f10";

// Turns the outcome of a call into a text, empty when nothing was thrown, so that success and
// refusal can be compared in the same way. Only Exception is caught; another type would go through
// to the test framework.
QString MessageDonneesAnnexesSession(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

// The bytes a manager writes for a call.
QByteArray Ecrire(IGestionDonneesAnnexes* gestion, int32_t autorisations) {
  // The buffer and formatter live for this call only; the returned QByteArray keeps its own hold
  // on the bytes.
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&tampon));
  gestion->EcrireDonneesAnnexes(f.get(), autorisations);
  return tampon.data();
}

// What a manager reads from a call's bytes; the bytes left over are counted.
IPtr<ITransactionBackendServices> Lire(IGestionDonneesAnnexes* gestion, const QByteArray& octets, int32_t autorisations,
                                       qint64* restants = nullptr) {
  QBuffer tampon;
  // Has to come before open: QBuffer ignores setData once it is open.
  tampon.setData(octets);
  tampon.open(QIODevice::ReadOnly);
  const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&tampon));
  // The transaction outlives the formatter and the buffer, which end with this function, so it
  // must have taken what it needs from the bytes by now. A null result means there is nothing to
  // install for the call.
  IPtr<ITransactionBackendServices> t = gestion->LireDonneesAnnexes(f.get(), autorisations);
  if (restants) *restants = tampon.size() - tampon.pos();
  return t;
}

// A serving side: a session manager with one session under kJeton.
class DonneesAnnexesTest : public ::testing::Test, protected test::sessions::ObjetsGestionSessions {
 protected:
  DonneesAnnexesTest() {
    gestion = NouvelleGestion();
    gestion->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Creer<TInstanciateurEssai>(0x0F)).get());
    // Registered without being made current, so the tests start with no current session and can
    // recognise that state by an identifier equal to TGUID().
    gestion->CreerSessionClientExecutable(POV_VELMO, GAI_Client, TypeVersion{1}, u"p"_qs, false, TGUID(), false, kJeton,
                                          Id(100), pair.get(), 3, TypeStatutConnexion::AutoriseModif, 0, 1, 0,
                                          TypeModeDeLogin::ML_ModeAdministratif, false);
    // Taken before the next line replaces it. Tests run one after another on the same thread, so a
    // list left behind would reach the next test.
    languesThread = LanguesDuThread();
    DefinirLanguesPrefereesThread({0x040C, 0x0409});
    // Read back rather than copied from the literal above, because the bytes expected are those of
    // the list the thread really gives. The tests ask for at least two entries, with 0x040C first,
    // and not for exactly two.
    langues = LanguesPrefereesThread();
  }
  ~DonneesAnnexesTest() override {
    DefinirLanguesPrefereesThread(languesThread);
    pair->SetConnecte(false);
  }

  // The languages part of a call from this thread.
  QByteArray PartieLangues() const {
    // Builds the expected bytes independently of the code under test: a count on four bytes, then
    // two bytes for each language, low byte first throughout. With exactly 0x040C and 0x0409 this
    // gives 02000000 0c04 0904.
    QByteArray o;
    const auto n = static_cast<uint32_t>(langues.size());
    for (int i = 0; i < 4; ++i) o.append(static_cast<char>((n >> (8 * i)) & 0xFF));
    for (const uint16_t l : langues) o.append(static_cast<char>(l & 0xFF)).append(static_cast<char>(l >> 8));
    return o;
  }

  // Initialised before the constructor's body runs, which passes it to the session as its peer.
  IPtr<IInterlocuteur> pair{Creer<TInterlocuteur>(0, nullptr, TDocumentDom(), false)};
  IPtr<TGestionSessionsUtilisateurs> gestion;
  // What the thread had before the test, kept for the destructor; the next field is what the
  // test's calls are expected to send.
  TypeLangues languesThread;
  TypeLangues langues;
};

// (managers, authorisation bits, token) -> bytes, then read back by the
// serving side's managers of the same shape.
TEST_F(DonneesAnnexesTest, TableDesOctets) {
  // Stops the test if the list is too short, since an empty one would make the language cases pass
  // while proving little.
  ASSERT_GE(langues.size(), 2u);
  ASSERT_EQ(langues[0], 0x040C);
  // The token manager is created over two kinds of source: this memory on the calling side, which
  // supplies the token to write, and the session manager on the serving side, which finds the
  // session under the token read.
  const IPtr<TMemorisationJetonLogin> memoire(Creer<TMemorisationJetonLogin>());
  memoire->SetJeton(kJeton);
  const QByteArray jeton = QByteArray::fromHex(kJetonHexa);
  struct Cas {
    const char* nom;
    const char* gestions;  // J token, L languages, in the composite's order
    // Bits of the call that remove part of the data: 0x10 removes everything, 0x100 or 0x800000
    // the token alone. 0x20000 removes no bytes; it concerns the account check.
    int32_t autorisations;
    QByteArray attendu;
  };
  const Cas cas[] = {
      {"jeton", "J", 0, jeton},
      {"langues", "L", 0, PartieLangues()},
      {"composee", "JL", 0, jeton + PartieLangues()},
      {"composee inverse", "LJ", 0, PartieLangues() + jeton},
      {"aucune donnee annexe", "JL", 0x10, QByteArray()},
      {"sans jeton", "JL", 0x100, PartieLangues()},
      {"sans jeton bis", "JL", 0x800000, PartieLangues()},
      {"sans verification du compte", "JL", 0x20000, jeton + PartieLangues()},
      {"composee vide", "", 0, QByteArray()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Needed on each turn because the previous one ends with the thread set to 0x0407.
    DefinirLanguesPrefereesThread({0x040C, 0x0409});
    TypeGestionsDonneesAnnexes client, serveur;
    // Both sides are built from the same letters in the same order. The bytes carry no mark to
    // tell a token from a language list, so a reader with its managers in another order would
    // misread them.
    for (const char* g = c.gestions; *g; ++g) {
      client.push_back(*g == 'J'
                           ? IPtr<IGestionDonneesAnnexes>(TGestionDonneesAnnexesJetonsLogin::Creer(memoire.get()))
                           : IPtr<IGestionDonneesAnnexes>(TGestionDonneesAnnexesPreferencesLinguistiques::Creer()));
      serveur.push_back(*g == 'J'
                            ? IPtr<IGestionDonneesAnnexes>(TGestionDonneesAnnexesJetonsLogin::Creer(gestion.get()))
                            : IPtr<IGestionDonneesAnnexes>(TGestionDonneesAnnexesPreferencesLinguistiques::Creer()));
    }
    const QByteArray octets = Ecrire(TGestionDonneesAnnexesComposee::Creer(client).get(), c.autorisations);
    EXPECT_EQ(octets.toHex(), c.attendu.toHex());

    // Served: under the token's session and the caller's languages, then
    // the serving thread's state given back.
    DefinirLanguesPrefereesThread({0x0407});
    // Starts at a value that cannot be a correct result, so the check for zero also proves that
    // Lire filled it in.
    qint64 restants = -1;
    const IPtr<ITransactionBackendServices> t =
        Lire(TGestionDonneesAnnexesComposee::Creer(serveur).get(), octets, c.autorisations, &restants);
    EXPECT_EQ(restants, 0);
    // The mask 0x800110 is 0x800000, 0x100 and 0x10 together, the three bits that each leave the
    // token out. For languages only 0x10 counts.
    const bool avecJeton = QByteArray(c.gestions).contains('J') && (c.autorisations & 0x800110) == 0;
    const bool avecLangues = QByteArray(c.gestions).contains('L') && (c.autorisations & 0x10) == 0;
    // No transaction is expected when neither part was sent, as with bit 0x10 or the empty
    // composite. An ASSERT is used because the code below relies on this answer before it
    // dereferences t.
    ASSERT_EQ(t != nullptr, avecJeton || avecLangues);
    if (!t) continue;
    QStringList trace;
    t->Debuter(&trace);
    // Between Debuter and Terminer the thread works as the caller. Without a token the current
    // session stays empty, and without languages the thread keeps its own 0x0407.
    EXPECT_EQ(gestion->GetEtatSessionCourante().IdSession, avecJeton ? kJeton : TGUID());
    EXPECT_EQ(LanguesDuThread(), avecLangues ? langues : TypeLangues{0x0407});
    // The line names the session by ReferenceSession and not by its token; a call without a token
    // adds no line.
    EXPECT_EQ(trace, avecJeton ? QStringList{u"Invocation de service pour la session "_qs + ReferenceSession(kJeton)}
                               : QStringList());
    t->Terminer();
    EXPECT_EQ(gestion->GetEtatSessionCourante().IdSession, TGUID());
    EXPECT_EQ(LanguesDuThread(), TypeLangues{0x0407});
  }
}

// No token, an all-zero token, a token of no session, a count of languages
// the bytes cannot hold: the call is not sent, or not served.
TEST_F(DonneesAnnexesTest, Refus) {
  const IPtr<TMemorisationJetonLogin> memoire(Creer<TMemorisationJetonLogin>());
  const IPtr<TGestionDonneesAnnexesJetonsLogin> client = TGestionDonneesAnnexesJetonsLogin::Creer(memoire.get());
  const IPtr<TGestionDonneesAnnexesJetonsLogin> serveur = TGestionDonneesAnnexesJetonsLogin::Creer(gestion.get());
  const QString interdit = u"L'accès est interdit aux utilisateurs non authentifiés."_qs;

  // The memory is still empty, so the refusal comes at writing, before a byte leaves the caller.
  // OublierJeton brings the same state back further down.
  EXPECT_EQ(MessageDonneesAnnexesSession([&] { Ecrire(client.get(), 0); }), interdit);
  memoire->SetJeton(kJeton);
  EXPECT_EQ(Ecrire(client.get(), 0).toHex(), QByteArray(kJetonHexa));
  memoire->OublierJeton();
  EXPECT_EQ(memoire->GetJeton(), TGUID());
  EXPECT_EQ(MessageDonneesAnnexesSession([&] { Ecrire(client.get(), 0); }), interdit);
  // The bit that leaves the token out also removes the need for one: the same empty memory now
  // gives no bytes and no error.
  EXPECT_EQ(Ecrire(client.get(), 0x100), QByteArray());

  // An all-zero token is refused as soon as it is read, without waiting for a transaction to
  // begin.
  EXPECT_EQ(MessageDonneesAnnexesSession([&] { Lire(serveur.get(), QByteArray(16, '\0'), 0); }), interdit);
  // A token that is merely unknown passes the reading; the session is looked up in Debuter, which
  // then throws. The current session must be untouched after that failure.
  const IPtr<ITransactionBackendServices> autre = Lire(serveur.get(), QByteArray(16, '\x11'), 0);
  ASSERT_TRUE(autre);
  EXPECT_EQ(MessageDonneesAnnexesSession([&] { autre->Debuter(nullptr); }), u"Erreur. Session utilisateur invalide"_qs);
  EXPECT_EQ(gestion->GetEtatSessionCourante().IdSession, TGUID());

  const IPtr<TGestionDonneesAnnexesPreferencesLinguistiques> langues =
      TGestionDonneesAnnexesPreferencesLinguistiques::Creer();
  const QString incorrectes = u"Les données annexes de l'appel sont incorrectes."_qs;
  // The two first pieces are one literal: a count of 3 followed by 4 bytes, room for two
  // languages. The others announce 0xFFFFFFFF languages with no bytes behind and 0x7FFFFFFF with a
  // single one. The count has to be compared with the bytes left before it is used.
  for (const char* hexa : {"03000000"
                           "0c040904",
                           "ffffffff", "ffffff7f0c04"}) {
    EXPECT_EQ(MessageDonneesAnnexesSession([&] { Lire(langues.get(), QByteArray::fromHex(hexa), 0); }), incorrectes)
        << hexa;
  }
}

// The serving side checks the account of the token's session when its
// manager asks it and the call's bits do not skip it; a refused call leaves
// the current session as it was.
TEST_F(DonneesAnnexesTest, VerificationDuCompte) {
  const IPtr<TSecurisationCompteEssai> compte(Creer<TSecurisationCompteEssai>());
  // Kept because the next statement makes the token's session current in order to reach it; the
  // table below expects to start with no current session.
  const TypeEtatSessionCourante avant = gestion->GetEtatSessionCourante();
  // The account object is attached to this session only. The session Id(2) created next has none
  // and serves for the case where there is nothing to ask.
  gestion->BasculerSurSession(kJeton, true)
      ->AjouterExtensionPermanente(IGestionSecurisationCompteServeur::IID,
                                   IPtr<IGestionSecurisationCompteServeur>(compte.get()));
  gestion->CreerSessionClientExecutable(POV_VELMO, GAI_Client, TypeVersion{1}, u"p"_qs, false, TGUID(), false, Id(2),
                                        Id(101), pair.get(), 3, TypeStatutConnexion::AutoriseModif, 0, 2, 0,
                                        TypeModeDeLogin::ML_ModeAdministratif, false);
  gestion->RestaurerEtatSessionCourante(avant);
  const QString interdit = u"L'accès est interdit aux utilisateurs non authentifiés."_qs;
  // One row for each combination that decides the outcome: whether the manager asks for the check,
  // what the account answers, the bits of the call and the session. Only the first row is refused,
  // because there the check is asked for, not skipped, and answered with a no.
  struct Cas {
    const char* nom;
    bool verification;
    bool autorise;
    int32_t autorisations;
    TGUID jeton;
    bool servi;
  };
  const Cas cas[] = {
      {"compte refuse", true, false, 0, kJeton, false},
      {"compte autorise", true, true, 0, kJeton, true},
      {"verification sautee par le bit", true, false, 0x20000, kJeton, true},
      {"verification non demandee", false, false, 0, kJeton, true},
      {"session sans securisation", true, false, 0, Id(2), true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The session holds this same object, so changing the flag here changes the answer it gives
    // during this turn.
    compte->autorise = c.autorise;
    const IPtr<TGestionDonneesAnnexesJetonsLogin> serveur = TGestionDonneesAnnexesJetonsLogin::Creer(gestion.get());
    serveur->VerificationCompte = c.verification;
    const IPtr<ITransactionBackendServices> t = Lire(serveur.get(), c.jeton.ToBytes(), c.autorisations);
    // Even the refused call gets a transaction: the account is checked in Debuter and not at
    // reading.
    ASSERT_TRUE(t);
    QStringList trace;
    const QString message = MessageDonneesAnnexesSession([&] { t->Debuter(&trace); });
    EXPECT_EQ(message, c.servi ? QString() : interdit);
    // After a refusal the current session is the empty one from before the call, and the trace has
    // no line, so a refused call does not appear there as served.
    EXPECT_EQ(gestion->GetEtatSessionCourante().IdSession, c.servi ? c.jeton : TGUID());
    EXPECT_EQ(trace.size(), c.servi ? 1 : 0);
    // Called only after a Debuter that succeeded; a transaction that failed to begin has nothing
    // to give back.
    if (c.servi) t->Terminer();
    EXPECT_EQ(gestion->GetEtatSessionCourante().IdSession, TGUID());
  }
}

// A transaction that records its calls, and may fail to begin.
class TTransactionEssai : public TObjetInterfacable, public ITransactionBackendServices {
 public:
  TTransactionEssai(QString nom, QStringList* journal, bool echoue)
      : TObjetInterfacable(true), nom_(std::move(nom)), journal_(journal), echoue_(echoue) {}
  void Debuter(QStringList*) override {
    // Thrown before the journal is written, so a failed beginning leaves no "début" line.
    if (echoue_) throw Exception(u"échec de "_qs + nom_);
    journal_->append(u"début "_qs + nom_);
  }
  void Terminer() override { journal_->append(u"fin "_qs + nom_); }

 protected:
  // Answers for its own interface first and leaves the others to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ITransactionBackendServices>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString nom_;
  // Not owned: the list belongs to the test and must outlive the transaction.
  QStringList* journal_;
  bool echoue_;
};

TEST(TransactionComposee, EchecAuDebutTermineCeQuiEstDebute) {
  QStringList journal;
  // Makes a transaction that writes to the test's journal; the flag makes its Debuter fail.
  auto t = [&](const char* nom, bool echoue = false) {
    return IPtr<ITransactionBackendServices>(Creer<TTransactionEssai>(QString::fromLatin1(nom), &journal, echoue));
  };
  // Parts begin in the order given and end in the reverse order, so each one puts back the state
  // it found when it began.
  const IPtr<ITransactionBackendServices> bonne(
      Creer<TTransactionBackendServicesComposee>(TypeTransactionsBackendServices{t("a"), t("b"), t("c")}));
  bonne->Debuter(nullptr);
  bonne->Terminer();
  EXPECT_EQ(journal, (QStringList{u"début a"_qs, u"début b"_qs, u"début c"_qs, u"fin c"_qs, u"fin b"_qs, u"fin a"_qs}));

  journal.clear();
  // Here c fails after a and b have begun. The composite ends b, then a, never ends c, and lets
  // c's exception through to the caller. Terminer is not called by the test: the clean-up is
  // already done.
  const IPtr<ITransactionBackendServices> mauvaise(
      Creer<TTransactionBackendServicesComposee>(TypeTransactionsBackendServices{t("a"), t("b"), t("c", true)}));
  EXPECT_EQ(MessageDonneesAnnexesSession([&] { mauvaise->Debuter(nullptr); }), u"échec de c"_qs);
  EXPECT_EQ(journal, (QStringList{u"début a"_qs, u"début b"_qs, u"fin b"_qs, u"fin a"_qs}));
}

// The composite travels as a count byte and its managers as objects; the
// token manager read finds the token memory in the reading context.
TEST_F(DonneesAnnexesTest, CompositeLuDepuisLeServeur) {
  DeclarerMetaInfosObjetsSerialisables();
  DeclarerMetaInfosFormats();
  DeclarerMetaInfosDonneesAnnexesSession();
  // Built over the session manager, as a server would publish it. The copy read back must not
  // depend on that object, but on the reader's own token memory.
  const IPtr<TGestionDonneesAnnexesComposee> publiee =
      TGestionDonneesAnnexesComposee::Creer({TGestionDonneesAnnexesJetonsLogin::Creer(gestion.get()),
                                             TGestionDonneesAnnexesPreferencesLinguistiques::Creer()});
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&tampon));
  f->EcrireObjet(static_cast<IGestionDonneesAnnexes*>(publiee.get()), TFSTout::Classe());
  // The same buffer and formatter serve for the reading, so the position goes back to the start.
  tampon.seek(0);

  const IPtr<TMemorisationJetonLogin> memoire(Creer<TMemorisationJetonLogin>());
  memoire->SetJeton(kJeton);
  // Has to be in place before LireObjet, since the token manager looks for its memory while it is
  // being read.
  f->SetContexte(IPtr<IContexteSerialisation>(Creer<TContexteSerialisationMemorisationJeton>(memoire.get())).get());
  const IPtr<IGestionDonneesAnnexes> lue = Interroger<IGestionDonneesAnnexes>(f->LireObjet(TFSTout::Classe()));
  ASSERT_TRUE(lue);
  EXPECT_EQ(tampon.pos(), tampon.size());
  // Shows that the copy works as a caller: it takes kJeton from the memory and the languages from
  // this thread, and writes them in the order of the published composite.
  EXPECT_EQ(Ecrire(lue.get(), 0).toHex(), (QByteArray::fromHex(kJetonHexa) + PartieLangues()).toHex());
  // Served by the console (a call back from the server): the memory holds the
  // call's token while it runs.
  memoire->SetJeton(Id(7));
  const IPtr<ITransactionBackendServices> t = Lire(lue.get(), QByteArray::fromHex(kJetonHexa) + PartieLangues(), 0);
  t->Debuter(nullptr);
  EXPECT_EQ(memoire->GetJeton(), kJeton);
  t->Terminer();
  EXPECT_EQ(memoire->GetJeton(), Id(7));

  // Without the context, nor a registered memory.
  tampon.seek(0);
  f->SetContexte(nullptr);
  EXPECT_TRUE(
      MessageDonneesAnnexesSession([&] { f->LireObjet(TFSTout::Classe()); }).startsWith(u"Extension non recensée"_qs));
}

}  // namespace
}  // namespace orvane
