/*
 * Checks the byte layout of the messages exchanged between interlocutors, how they are read back,
 * and how a received message is dispatched. Bodies are compared with bytes assembled by hand, then
 * decoded and encoded again; other tests follow buffer addresses to prove when data is moved and
 * when it is copied. For dispatch, LireMessageInterlocuteur receives a recording or forbidding
 * receiver, and recording intermediaries capture the error answers sent back. The last tests carry
 * exceptions through their serialised form, which depends on classes being declared beforehand.
 */
#include "communication/interlocuteurs/messages_interlocuteur.h"

#include "communication/interlocuteurs/interlocuteur.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/format.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/services_invocables/appel_service.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtEndian>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

// The sixteen bytes are all different, so a group written in the wrong byte order changes the
// result: 01020304 must come out as 04 03 02 01, while the last eight bytes keep their written
// order.
constexpr TGUID kGuidA = TGUID::Parse("{01020304-0506-0708-090A-0B0C0D0E0F10}");
constexpr TGUID kGuidB = TGUID::Parse("{A1B2C3D4-E5F6-4718-8A9B-ACBDCEDF0011}");
constexpr TGUID kGuidC = TGUID::Parse("{FFEEDDCC-BBAA-4988-9766-554433221100}");

QByteArray Hex(const char* texte) { return QByteArray::fromHex(texte); }

// Builds the four little-endian bytes used for lengths, counts and indices, whatever the host's
// byte order: 7 gives 07 00 00 00 and -1 gives FF FF FF FF.
QByteArray Entier(int32_t valeur) {
  QByteArray o(4, '\0');
  qToLittleEndian(valeur, o.data());
  return o;
}

// One kind of body: its writer and its reader back to a writer call.
struct CasCodec {
  const char* nom;
  std::function<QByteArray()> ecrire;
  // Reads the bytes and writes them again.
  std::function<QByteArray(const QByteArray&)> relireEtEcrire;
  // Assembled without the writer under test, so an error shared by the writer and the reader
  // cannot cancel out.
  QByteArray attendu;
};

// Like the three helpers after it, passes the fields it read to the matching writer: a field lost
// or swapped on the way changes the bytes.
QByteArray RelireRequete(const QByteArray& corps) {
  const TypeCorpsRequete r = LireCorpsRequete(corps);
  return EcrireCorpsRequete(r.GuidService, r.IndiceMethode, r.Parametres, r.DonneesAnnexes);
}
QByteArray RelireReponse(const QByteArray& corps) {
  const TypeCorpsReponse r = LireCorpsReponse(corps);
  return EcrireCorpsReponse(r.Erreur, r.Donnees);
}
QByteArray RelireDonnees(const QByteArray& corps) {
  const TypeCorpsDonneesIntermediaire d = LireCorpsDonneesIntermediaire(corps);
  return EcrireCorpsDonneesIntermediaire(d.IdRelais, d.Donnees);
}
QByteArray RelireSignal(const QByteArray& corps) {
  return EcrireCorpsSignalIntermediaire(LireCorpsSignalIntermediaire(corps));
}

// The GUID A in its memory layout: the first three groups little-endian.
const QByteArray kOctetsGuidA = Hex("0403020106050807090A0B0C0D0E0F10");

TEST(MessagesInterlocuteur, ChaqueCorpsSEcritSelonSaDispositionEtSeRelitALIdentique) {
  // A request has a 28-byte header (GUID 16, index 4, two lengths of 4), then the parameters and
  // the annex data. An answer has 5 (error 1, length 4), then its data. Intermediary data has a
  // GUID and a length before its bytes, and a signal is the GUID alone.
  const std::vector<CasCodec> cas = {
      {"requête", [] { return EcrireCorpsRequete(kGuidA, 7, "PP", "AAA"); }, RelireRequete,
       kOctetsGuidA + Entier(7) + Entier(2) + Entier(3) + "PPAAA"},
      {"requête sans blocs", [] { return EcrireCorpsRequete(kGuidA, -1, {}, {}); }, RelireRequete,
       kOctetsGuidA + Entier(-1) + Entier(0) + Entier(0)},
      {"réponse", [] { return EcrireCorpsReponse(0, "res"); }, RelireReponse, Hex("00") + Entier(3) + "res"},
      {"réponse d'erreur vide", [] { return EcrireCorpsReponse(1, {}); }, RelireReponse, Hex("01") + Entier(0)},
      {"données d'intermédiaire", [] { return EcrireCorpsDonneesIntermediaire(kGuidA, "cle"); }, RelireDonnees,
       kOctetsGuidA + Entier(3) + "cle"},
      {"signal d'intermédiaire", [] { return EcrireCorpsSignalIntermediaire(kGuidA); }, RelireSignal, kOctetsGuidA},
  };
  for (const CasCodec& c : cas) {
    SCOPED_TRACE(c.nom);
    const QByteArray octets = c.ecrire();
    // Hexadecimal text makes a failure readable, since the bodies contain zero bytes.
    EXPECT_EQ(octets.toHex(), c.attendu.toHex());
    EXPECT_EQ(c.relireEtEcrire(octets).toHex(), octets.toHex());
  }
}

TEST(MessagesInterlocuteur, LesBlocsLusSontCeuxEcrits) {
  // Both blocks are six bytes long, so swapping them would leave the lengths correct; only the
  // contents tell them apart.
  const TypeCorpsRequete r = LireCorpsRequete(EcrireCorpsRequete(kGuidB, 12, "params", "annexe"));
  EXPECT_EQ(r.GuidService, kGuidB);
  EXPECT_EQ(r.IndiceMethode, 12);
  EXPECT_EQ(r.Parametres, "params");
  EXPECT_EQ(r.DonneesAnnexes, "annexe");
  const TypeCorpsReponse reponse = LireCorpsReponse(EcrireCorpsReponse(9, "x"));
  EXPECT_EQ(reponse.Erreur, 9);
  EXPECT_EQ(reponse.Donnees, "x");
}

// A body moved in and held alone lends its storage to what is read from it,
// at every size from nothing to past the order of the largest frame; a
// body still held elsewhere is read as a copy and stays as it was.
TEST(MessagesInterlocuteur, UnCorpsCedeSeLitSansCopieEntierAChaqueTaille) {
  for (const qsizetype n : {qsizetype{0}, qsizetype{1}, qsizetype{5}, qsizetype{4095}, qsizetype{65536},
                            (qsizetype{1} << 20) + 3, (qsizetype{32} << 20) + 1}) {
    QByteArray donnees(n, Qt::Uninitialized);
    // i * 13 alone repeats every 256 bytes once cut to a char. The i / 509 term shifts the pattern
    // along the array, so data displaced by 256 bytes does not compare equal at the large sizes.
    for (qsizetype i = 0; i < n; ++i) donnees[i] = static_cast<char>(i * 13 + i / 509);

    QByteArray reponse = EcrireCorpsReponse(2, donnees);
    // Taken before the move and used afterwards only as an address to compare.
    const char* stockage = reponse.constData();
    const TypeCorpsReponse r = LireCorpsReponse(std::move(reponse));
    EXPECT_EQ(r.Erreur, 2);
    EXPECT_TRUE(r.Donnees == donnees) << n;
    // An empty block has no bytes whose place matters, so addresses are compared only from one
    // byte up.
    if (n > 0) {
      EXPECT_EQ(r.Donnees.constData(), stockage + kTailleEnteteReponse) << n;
    }

    // Only the parameters are checked by address, as they start right after the header; the annex
    // data behind them is checked by content.
    QByteArray requete = EcrireCorpsRequete(kGuidC, 4, donnees, "annexe");
    stockage = requete.constData();
    const TypeCorpsRequete q = LireCorpsRequete(std::move(requete));
    EXPECT_TRUE(q.Parametres == donnees && q.DonneesAnnexes == "annexe" && q.IndiceMethode == 4) << n;
    if (n > 0) {
      EXPECT_EQ(q.Parametres.constData(), stockage + kTailleEnteteRequete) << n;
    }

    // This body stays owned by the test, so the data read must live at another address, and
    // writing the same answer again shows that the original did not change.
    const QByteArray gardee = EcrireCorpsReponse(0, donnees);
    const TypeCorpsReponse copie = LireCorpsReponse(gardee);
    EXPECT_TRUE(copie.Donnees == donnees && gardee == EcrireCorpsReponse(0, donnees)) << n;
    if (n > 0) {
      EXPECT_NE(copie.Donnees.constData(), gardee.constData() + kTailleEnteteReponse) << n;
    }
  }
}

// Bytes written after room for a header (as a call's parameters and result
// are) become the body itself, at every size from nothing to past the order
// of the largest frame: the header goes into the room and they do not move.
// Bytes still held elsewhere are copied and stay as they were; the body is
// the same either way.
TEST(MessagesInterlocuteur, DesOctetsAvecPlaceDevantDeviennentLeCorpsSansBouger) {
  for (const qsizetype n : {qsizetype{0}, qsizetype{1}, qsizetype{5}, qsizetype{4095}, qsizetype{65536},
                            (qsizetype{1} << 20) + 3, (qsizetype{32} << 20) + 1}) {
    const auto avecPlace = [n] {
      // Allocates the room and the data as one block, so the header can later be written just
      // before the first data byte.
      QByteArray octets(kPlaceAvantCorps + n, Qt::Uninitialized);
      for (qsizetype i = 0; i < n; ++i) octets[kPlaceAvantCorps + i] = static_cast<char>(i * 7 + i / 251);
      // Removing from the front moves the start of the array forward and leaves the data in place;
      // the freed bytes become the room that the writers look for.
      octets.remove(0, kPlaceAvantCorps);
      return octets;
    };
    // A separate array with the same contents, which stays valid for comparison after the others
    // have been moved away.
    const QByteArray donnees = avecPlace();
    for (const QByteArray& annexes : {QByteArray(), QByteArray("annexe")}) {
      // Rebuilt on each pass, because the previous pass gave its array to the writer.
      QByteArray parametres = avecPlace();
      const char* debut = parametres.constData();
      const QByteArray requete = EcrireCorpsRequete(kGuidA, 6, std::move(parametres), annexes);
      EXPECT_EQ(requete, kOctetsGuidA + Entier(6) + Entier(static_cast<int32_t>(n)) +
                             Entier(static_cast<int32_t>(annexes.size())) + donnees + annexes)
          << n;
      // Annex data is appended behind the parameters, where no room was reserved, so the array may
      // have to be reallocated. The address is therefore promised here only without annex data.
      if (n > 0 && annexes.isEmpty()) {
        EXPECT_EQ(requete.constData() + kTailleEnteteRequete, debut) << n;
      }
    }
    QByteArray resultat = avecPlace();
    const char* debut = resultat.constData();
    const QByteArray reponse = EcrireCorpsReponse(1, std::move(resultat));
    EXPECT_EQ(reponse, Hex("01") + Entier(static_cast<int32_t>(n)) + donnees) << n;
    if (n > 0) {
      EXPECT_EQ(reponse.constData() + kTailleEnteteReponse, debut) << n;
    }

    // Passed below without a move, so the caller still owns it and the writers must copy, though
    // there is room in front.
    QByteArray partage = avecPlace();
    EXPECT_EQ(EcrireCorpsReponse(1, partage), reponse) << n;
    EXPECT_EQ(EcrireCorpsRequete(kGuidA, 6, partage, {}).mid(kTailleEnteteRequete), donnees) << n;
    EXPECT_EQ(partage, donnees) << n;
    if (n > 0) {
      // Writing a header into the shared array would have used up part of this room.
      EXPECT_EQ(partage.data_ptr().freeSpaceAtBegin(), kPlaceAvantCorps) << "left where it was";
    }
  }
}

// Room of exactly the header goes to the header; one byte less, and the
// bytes are copied after it into a new array. Either body is a whole array:
// terminated, and it grows like any other.
TEST(MessagesInterlocuteur, PlaceJusteOuTropCourteDevantLesOctets) {
  const QByteArray donnees("0123456789");
  // Builds ten bytes of data with exactly the requested room in front. The helper checks that room
  // itself, because the address comparisons below would mean nothing if the removal had left
  // another amount.
  const auto avecPlace = [&](qsizetype place) {
    QByteArray octets = QByteArray(place, '\x7F') + donnees;
    octets.remove(0, place);
    EXPECT_EQ(octets.data_ptr().freeSpaceAtBegin(), place);
    return octets;
  };
  // With 0 missing, the room equals the header (28 bytes for a request, 5 for an answer) and the
  // data stays where it is. With 1 missing, there are 27 or 4 bytes and the data must be copied.
  for (const qsizetype manque : {qsizetype{0}, qsizetype{1}}) {
    QByteArray parametres = avecPlace(kTailleEnteteRequete - manque);
    const char* debut = parametres.constData();
    QByteArray requete = EcrireCorpsRequete(kGuidA, 6, std::move(parametres), "an");
    EXPECT_EQ(requete, kOctetsGuidA + Entier(6) + Entier(10) + Entier(2) + donnees + "an") << manque;
    // The equality is tested both ways: the address must be kept when the header fits and must
    // differ when it does not.
    EXPECT_EQ(requete.constData() + kTailleEnteteRequete == debut, manque == 0);
    EXPECT_EQ(*requete.constEnd(), '\0');
    // Growing the array shows that its recorded capacity and start are still right after the
    // header was written. The size becomes 28 + 12 + 300 = 340, where 12 is ten bytes of
    // parameters and two of annex data.
    requete.append(QByteArray(300, 'z'));
    EXPECT_EQ(requete.size(), kTailleEnteteRequete + 12 + 300);
    // Cut back to 40 bytes first, since a request longer than its declared blocks is refused.
    EXPECT_EQ(LireCorpsRequete(requete.left(kTailleEnteteRequete + 12)).Parametres, donnees);

    QByteArray resultat = avecPlace(kTailleEnteteReponse - manque);
    debut = resultat.constData();
    QByteArray reponse = EcrireCorpsReponse(3, std::move(resultat));
    EXPECT_EQ(reponse, Hex("03") + Entier(10) + donnees) << manque;
    EXPECT_EQ(reponse.constData() + kTailleEnteteReponse == debut, manque == 0);
    EXPECT_EQ(*reponse.constEnd(), '\0');
    // Inserting at the front when the header has taken the room forces the array to make space
    // again; the body behind the two letters must survive intact.
    reponse.prepend("ab");
    EXPECT_EQ(reponse.mid(2), Hex("03") + Entier(10) + donnees);
  }
}

struct CasMalForme {
  const char* nom;
  QByteArray corps;
  // Selects the reader that gets the body, so the same bytes could be refused for different
  // reasons under another kind.
  int32_t autorisations;
  const char* texte;
};

// Decodes the body as a delivered message, with a receiver that fails the
// test if anything reaches it.
class DestinataireInterdit : public TDestinataireMessagesInterlocuteur {
 public:
  void TraiterDeclaration(IIntermediaire*, const TGUID&, const TGUID&,
                          const TypeInfoInterlocuteursConnectesPortable&) override {
    ADD_FAILURE() << "declaration";
  }
  void TraiterRetrait(IIntermediaire*, const TGUID&, const TGUID&,
                      const TypeInfoInterlocuteursConnectesPortable&) override {
    ADD_FAILURE() << "withdrawal";
  }
  void TraiterSonde(IIntermediaire*, const TGUID&, const TGUID&, int32_t) override { ADD_FAILURE() << "probe"; }
  void TraiterRequete(const TGUID&, const TGUID&, int32_t, int32_t, const TGUID&, int32_t, const QByteArray&,
                      const QByteArray&) override {
    ADD_FAILURE() << "request";
  }
  void TraiterReponse(const TGUID&, const TGUID&, int32_t, int32_t, uint8_t, const QByteArray&) override {
    ADD_FAILURE() << "answer";
  }
  void TraiterDonneesIntermediaire(const TGUID&, const TGUID&, const TGUID&, const QByteArray&) override {
    ADD_FAILURE() << "data";
  }
  void TraiterSignalIntermediaire(const TGUID&, const TGUID&, const TGUID&) override { ADD_FAILURE() << "signal"; }
  QByteArray SerialiserExceptionReponse(const std::exception&) override { return {}; }
  // Admits any source, so a refusal in these cases comes from the body's format and not from its
  // sender.
  bool AdmettreSource(IIntermediaire*, const TGUID&, int32_t, bool) override { return true; }
};

// Writes a routing record by hand: version, declarant A, count, then the given tail. It lets a
// test state a version or a count that does not match the content.
QByteArray InfoRoutageBrute(int32_t version, int32_t nombre, const QByteArray& suite = {}) {
  return Entier(version) + kOctetsGuidA + Entier(nombre) + suite;
}

TEST(MessagesInterlocuteur, UnCorpsMalFormeNAtteintAucunGestionnaireEtDitPourquoi) {
  const char* requete = "La requête a un format incorrect.";
  const char* reponse = "La réponse a un format incorrect.";
  const char* routage = "Les informations de routage ont un format incorrect";
  const QByteArray enteteRequete = kOctetsGuidA + Entier(1);
  // The first case is one byte short of the 28-byte request header. Lengths -2 and 4 add up to the
  // two bytes present, so checking the sum is not enough: each length must be refused when
  // negative. A body with no kind bit is reported as a bad request, and bad intermediary data or
  // signals use the answer's text.
  const std::vector<CasMalForme> cas = {
      {"requête de 27 octets", QByteArray(27, '\0'), AutorisationRequete, requete},
      {"requête plus longue que ses blocs", enteteRequete + Entier(1) + Entier(0) + "ab", AutorisationRequete, requete},
      {"requête plus courte que ses blocs", enteteRequete + Entier(4) + Entier(0) + "ab", AutorisationRequete, requete},
      {"paramètres de longueur négative", enteteRequete + Entier(-2) + Entier(4) + "ab", AutorisationRequete, requete},
      {"annexe de longueur négative", enteteRequete + Entier(0) + Entier(-1), AutorisationRequete, requete},
      {"aucun bit de genre", EcrireCorpsReponse(0, {}), AutorisationNotification | AutorisationRoutageSilencieux,
       requete},
      {"réponse de 4 octets", Hex("00") + Hex("000000"), AutorisationReponse, reponse},
      {"réponse plus longue que ses données", Hex("00") + Entier(0) + "z", AutorisationReponse, reponse},
      {"réponse de longueur négative", Hex("00") + Entier(-1), AutorisationReponse, reponse},
      {"données d'intermédiaire de 16 octets", kOctetsGuidA, AutorisationDonneesIntermediaire, reponse},
      {"données d'intermédiaire trop longues", kOctetsGuidA + Entier(1) + "ab", AutorisationDonneesIntermediaire,
       reponse},
      {"données d'intermédiaire de longueur négative", kOctetsGuidA + Entier(-4), AutorisationDonneesIntermediaire,
       reponse},
      {"signal de 15 octets", kOctetsGuidA.left(15), AutorisationSignalIntermediaire, reponse},
      {"signal de 17 octets", kOctetsGuidA + "x", AutorisationSignalIntermediaire, reponse},
      {"routage d'une autre version", InfoRoutageBrute(3, 0), AutorisationDeclaration, routage},
      {"routage de compte supérieur au corps", InfoRoutageBrute(2, 25), AutorisationsDeclaration, routage},
      {"routage de compte négatif", InfoRoutageBrute(2, -1), AutorisationsRetrait, routage},
  };
  for (const CasMalForme& c : cas) {
    SCOPED_TRACE(c.nom);
    DestinataireInterdit d;
    try {
      // Both intermediaries are null: a malformed body raises to the caller, and no error answer
      // is sent through them.
      LireMessageInterlocuteur(d, nullptr, nullptr, kGuidA, kGuidB, 4, c.autorisations, c.corps);
      ADD_FAILURE() << "nothing raised";
    } catch (const EExceptionSerialisable& e) {
      EXPECT_EQ(e.Message().toStdString(), c.texte);
      // Routing errors have a class of their own. The comparison works both ways, so the other
      // cases must not raise that class.
      const bool deRoutage = dynamic_cast<const EExceptionMauvaisFormatInfoRoutage*>(&e) != nullptr;
      EXPECT_EQ(deRoutage, std::string(c.texte) == routage);
    }
  }
}

// The identifier defaults to null for a step that is not an interlocutor, whose written form
// leaves it out.
TypeInfoEtapeItineraire Etape(const QString& nom, bool estInterlocuteur, const TGUID& id = {}) {
  TypeInfoEtapeItineraire e;
  e.Nom = nom;
  e.EstInterlocuteur = estInterlocuteur;
  e.IDInterlocuteur = id;
  return e;
}

// Builds one entry with its fields filled and one left at its defaults, so both forms are written
// in the same record. The first entry has a step of each kind, and the name "é" takes the text
// encoding beyond ASCII.
TypeInfoInterlocuteursConnectesPortableEtDeclarant InfoExemple() {
  TypeInfoInterlocuteurConnectePortable e;
  e.Identifiant = kGuidA;
  e.IdCible = kGuidB;
  e.IdInterlocuteurOrig = kGuidC;
  e.IdInterlocuteurDeclarant = kGuidB;
  e.Fonctions = 1024;
  e.InfoAttachee = "<a/>";
  e.IdIsolation = kGuidC;
  e.InfoItineraire = {Etape(u"é"_qs, true, kGuidA), Etape(u"canal"_qs, false)};
  TypeInfoInterlocuteursConnectesPortableEtDeclarant info;
  info.IdInterlocuteurDeclarant = kGuidB;
  info.Interlocuteurs = {e, TypeInfoInterlocuteurConnectePortable{}};
  return info;
}

TEST(MessagesInterlocuteur, LInfoDeRoutageSeRelitChampParChamp) {
  const QByteArray octets = EcrireInfoRoutage(InfoExemple());
  const TypeInfoInterlocuteursConnectesPortableEtDeclarant lue = LireInfoRoutage(octets);
  // InfoExemple does not set the version, so 2 is the value supplied without the caller's help.
  EXPECT_EQ(lue.Version, 2);
  EXPECT_EQ(lue.IdInterlocuteurDeclarant, kGuidB);
  ASSERT_EQ(lue.Interlocuteurs.size(), 2u);
  const TypeInfoInterlocuteurConnectePortable& e = lue.Interlocuteurs[0];
  EXPECT_EQ(e.Identifiant, kGuidA);
  EXPECT_EQ(e.IdCible, kGuidB);
  EXPECT_EQ(e.IdInterlocuteurOrig, kGuidC);
  EXPECT_EQ(e.IdInterlocuteurDeclarant, kGuidB);
  EXPECT_EQ(e.Fonctions, 1024);
  EXPECT_EQ(e.InfoAttachee, "<a/>");
  EXPECT_EQ(e.IdIsolation, kGuidC);
  ASSERT_EQ(e.InfoItineraire.size(), 2u);
  EXPECT_EQ(e.InfoItineraire[0].Nom, u"é"_qs);
  EXPECT_TRUE(e.InfoItineraire[0].EstInterlocuteur);
  EXPECT_EQ(e.InfoItineraire[0].IDInterlocuteur, kGuidA);
  EXPECT_FALSE(e.InfoItineraire[1].EstInterlocuteur);
  EXPECT_TRUE(e.InfoItineraire[1].IDInterlocuteur.IsNull());
  // Writing the decoded record again also catches a difference in a field that is not compared one
  // by one above.
  EXPECT_EQ(EcrireInfoRoutage(lue).toHex(), octets.toHex());

  // The second step: its name, false, and nothing more before the next entry.
  const QByteArray etapeCanal = Entier(5) + "canal" + Hex("00");
  // An entry at its defaults takes 92 bytes: 64 for four null GUIDs, two integers of 4, 16 for
  // another GUID and 4 for the step count.
  const QByteArray entreeVide = QByteArray(64, '\0') + Entier(0) + Entier(0) + QByteArray(16, '\0') + Entier(0);
  EXPECT_TRUE(octets.endsWith(etapeCanal + entreeVide));
  // The record starts with version 2 and the declarant, then the count.
  EXPECT_TRUE(octets.startsWith(Entier(2) + kGuidB.ToBytes() + Entier(2)));
}

TEST(MessagesInterlocuteur, UneDeclarationVideEstValide) {
  TypeInfoInterlocuteursConnectesPortableEtDeclarant vide;
  vide.IdInterlocuteurDeclarant = kGuidA;
  const QByteArray octets = EcrireInfoRoutage(vide);
  // No entries leaves a complete record of 24 bytes: version 4, declarant 16, count 4.
  EXPECT_EQ(octets.toHex(), InfoRoutageBrute(2, 0).toHex());
  EXPECT_TRUE(LireInfoRoutage(octets).Interlocuteurs.empty());
}

TEST(MessagesInterlocuteur, LesComptesDeRoutageSontPlafonnes) {
  // The limits are shared by the whole process, so the current ones are saved here and put back at
  // the end for the tests that follow.
  const TLimitesMessagesInterlocuteur avant = TLimitesMessagesInterlocuteur::Courantes();
  TLimitesMessagesInterlocuteur limites = avant;
  limites.EntreesParDeclaration = 1;
  limites.EtapesParItineraire = 1;
  TLimitesMessagesInterlocuteur::Definir(limites);

  // The example exceeds both limits, and they are met one at a time: two entries are refused, then
  // one entry with two steps. One entry with one step is accepted, so a count equal to the limit
  // is allowed.
  TypeInfoInterlocuteursConnectesPortableEtDeclarant info = InfoExemple();
  EXPECT_THROW(LireInfoRoutage(EcrireInfoRoutage(info)), EExceptionMauvaisFormatInfoRoutage);  // 2 entries
  info.Interlocuteurs.resize(1);
  EXPECT_THROW(LireInfoRoutage(EcrireInfoRoutage(info)), EExceptionMauvaisFormatInfoRoutage);  // 2 steps
  info.Interlocuteurs[0].InfoItineraire.resize(1);
  EXPECT_EQ(LireInfoRoutage(EcrireInfoRoutage(info)).Interlocuteurs.size(), 1u);
  TLimitesMessagesInterlocuteur::Definir(avant);
}

TEST(MessagesInterlocuteur, UneInfoDeRoutageTronqueeEchoueCommeLaLectureDuFormateur) {
  const QByteArray octets = EcrireInfoRoutage(InfoExemple());
  // The cuts fall in different places: inside the final count, at 40 among the GUIDs of the first
  // entry (bytes 24 to 87), and at 90 inside the integer that follows them. The general class is
  // expected because the failure can come from the formatter as well as from the routing checks.
  for (const qsizetype coupe : {octets.size() - 1, qsizetype{40}, qsizetype{90}}) {
    SCOPED_TRACE(coupe);
    EXPECT_THROW(LireInfoRoutage(octets.left(coupe)), Exception);
  }
  // A step count beyond what is left is refused before anything is sized to it.
  QByteArray faux = InfoRoutageBrute(2, 1, QByteArray(64, '\0') + Entier(0) + Entier(0) + QByteArray(16, '\0'));
  // The entry is complete up to its step count, which announces a million steps with no byte
  // behind it.
  faux += Entier(1000000);
  EXPECT_THROW(LireInfoRoutage(faux), EExceptionMauvaisFormatInfoRoutage);
}

// Records what each handler receives, as one line.
class DestinataireJournal : public TDestinataireMessagesInterlocuteur {
 public:
  QStringList journal;
  // Runs after the request is recorded; tests throw from it to simulate a handler that fails.
  std::function<void()> surRequete;

  void TraiterDeclaration(IIntermediaire*, const TGUID& source, const TGUID& idDeclarant,
                          const TypeInfoInterlocuteursConnectesPortable& e) override {
    // The two GUIDs go in through one call, which replaces both markers at once; the count is then
    // added as a number.
    journal << u"declaration %1 %2 %3"_qs.arg(source.ToString(), idDeclarant.ToString()).arg(e.size());
  }
  void TraiterRetrait(IIntermediaire*, const TGUID& source, const TGUID& idDeclarant,
                      const TypeInfoInterlocuteursConnectesPortable& e) override {
    journal << u"retrait %1 %2 %3"_qs.arg(source.ToString(), idDeclarant.ToString()).arg(e.size());
  }
  void TraiterSonde(IIntermediaire*, const TGUID& source, const TGUID& cible, int32_t a) override {
    // The authorisations are written in hexadecimal, here and in the request and answer lines, so
    // the expected texts show their bits directly.
    journal << u"sonde %1 %2 %3"_qs.arg(source.ToString(), cible.ToString()).arg(a, 0, 16);
  }
  void TraiterRequete(const TGUID&, const TGUID&, int32_t numero, int32_t a, const TGUID& service, int32_t indice,
                      const QByteArray& p, const QByteArray& an) override {
    journal << u"requete %1 %2 %3 %4 %5 %6"_qs.arg(numero)
                   .arg(a, 0, 16)
                   .arg(service.ToString())
                   .arg(indice)
                   .arg(QString::fromLatin1(p), QString::fromLatin1(an));
    if (surRequete) surRequete();
  }
  void TraiterReponse(const TGUID&, const TGUID&, int32_t numero, int32_t a, uint8_t erreur,
                      const QByteArray& d) override {
    journal << u"reponse %1 %2 %3 %4"_qs.arg(numero).arg(a, 0, 16).arg(erreur).arg(QString::fromLatin1(d));
  }
  void TraiterDonneesIntermediaire(const TGUID&, const TGUID&, const TGUID& relais, const QByteArray& d) override {
    journal << u"donnees %1 %2"_qs.arg(relais.ToString(), QString::fromLatin1(d));
  }
  void TraiterSignalIntermediaire(const TGUID&, const TGUID&, const TGUID& relais) override {
    journal << u"signal %1"_qs.arg(relais.ToString());
  }
  // The prefix proves that an error answer got its data from this method, and keeps the
  // exception's message readable.
  QByteArray SerialiserExceptionReponse(const std::exception& e) override { return QByteArray("ERR:") + e.what(); }
  // Records the question before answering it, so a test can check that a source was examined even
  // when it was refused.
  bool AdmettreSource(IIntermediaire*, const TGUID& source, int32_t numero, bool sansRoute) override {
    admissions << u"%1 %2%3"_qs.arg(source.ToString()).arg(numero).arg(sansRoute ? u" sans route"_qs : QString());
    return admettre;
  }
  // The reply given to every admission request; a test sets it to false to refuse all sources.
  bool admettre = true;
  QStringList admissions;
};

// An intermediary that keeps what it is handed.
class TIntermediaireJournal : public TObjetInterfacable, public IIntermediaire {
 public:
  TIntermediaireJournal() : TObjetInterfacable(true) {}
  QString GetDescription() override { return u"journal"_qs; }
  // Stores the message instead of forwarding it. The sender is kept as a plain pointer, used only
  // to check identity while the test still holds the object.
  void TransmettreMessage(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t numero,
                          int32_t autorisations, QByteArray corps) override {
    messages.push_back({emetteur, source, cible, numero, autorisations, corps});
  }
  struct Message {
    IIntermediaire* emetteur;
    TGUID source, cible;
    int32_t numero, autorisations;
    QByteArray corps;
  };
  std::vector<Message> messages;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IIntermediaire>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(MessagesInterlocuteur, LePremierBitDeGenreDansLOrdreDeLectureDecide) {
  const QString a = kGuidA.ToString();
  const QString b = kGuidB.ToString();
  const QString c = kGuidC.ToString();
  TypeInfoInterlocuteursConnectesPortableEtDeclarant info = InfoExemple();
  const QByteArray routage = EcrireInfoRoutage(info);
  struct Cas {
    int32_t autorisations;
    QByteArray corps;
    QString attendu;
  };
  // Several cases add the bit of a kind that is tested later, and the body suits only the first
  // one. The order they show is declaration, withdrawal, probe, request, answer, intermediary
  // data, signal. The probe's body is not a valid record, and it is accepted because it is not
  // read.
  const std::vector<Cas> cas = {
      {AutorisationDeclaration | AutorisationRequete, routage, u"declaration %1 %2 2"_qs.arg(a, b)},
      {AutorisationsRetrait | AutorisationSonde, routage, u"retrait %1 %2 2"_qs.arg(a, b)},
      {AutorisationsSonde | AutorisationRequete, "ignoré", u"sonde %1 %2 4104"_qs.arg(a, b)},
      {AutorisationRequete | AutorisationReponse | 0x20000000, EcrireCorpsRequete(kGuidC, 3, "p", "x"),
       u"requete 6 20001008 %1 3 p x"_qs.arg(c)},
      {AutorisationReponse | AutorisationDonneesIntermediaire, EcrireCorpsReponse(1, "e"), u"reponse 6 200000 1 e"_qs},
      {AutorisationDonneesIntermediaire | AutorisationSignalIntermediaire, EcrireCorpsDonneesIntermediaire(kGuidC, "k"),
       u"donnees %1 k"_qs.arg(c)},
      {AutorisationSignalIntermediaire, EcrireCorpsSignalIntermediaire(kGuidC), u"signal %1"_qs.arg(c)},
  };
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.attendu.toStdString());
    DestinataireJournal d;
    LireMessageInterlocuteur(d, nullptr, nullptr, kGuidA, kGuidB, 6, x.autorisations, x.corps);
    // Comparing the whole journal also proves that the second kind did not reach its handler.
    EXPECT_EQ(d.journal, QStringList{x.attendu});
  }
}

TEST(MessagesInterlocuteur, UneRequeteQuiNePeutEtreRouteeEstRenvoyeeEnErreurParLEmetteur) {
  const IPtr<TIntermediaireJournal> emetteur(Creer<TIntermediaireJournal>());
  const IPtr<TIntermediaireJournal> soi(Creer<TIntermediaireJournal>());
  // Both routing exceptions must be sent back in the same way; the silent one is not swallowed.
  for (const bool silencieuse : {false, true}) {
    SCOPED_TRACE(silencieuse);
    emetteur->messages.clear();
    DestinataireJournal d;
    d.surRequete = [silencieuse] {
      if (silencieuse) throw ERoutageImpossibleSilencieux(u"Routage impossible vers x"_qs);
      throw ERoutageImpossible(u"Routage impossible vers y"_qs);
    };
    // The request goes from A to B with number 42. Bit 0x10 is added to show what becomes of bits
    // that do not give the kind.
    LireMessageInterlocuteur(d, soi.get(), emetteur.get(), kGuidA, kGuidB, 42, AutorisationRequete | 0x10,
                             EcrireCorpsRequete(kGuidC, 1, {}, {}));
    ASSERT_EQ(emetteur->messages.size(), 1u);
    const TIntermediaireJournal::Message& m = emetteur->messages[0];
    // The answer leaves through the intermediary that delivered the request and names the
    // receiving one as its sender. Source and target are swapped, and the number is kept so that
    // the requester can match the answer to its call.
    EXPECT_EQ(m.emetteur, static_cast<IIntermediaire*>(soi.get()));
    EXPECT_EQ(m.source, kGuidB);
    EXPECT_EQ(m.cible, kGuidA);
    EXPECT_EQ(m.numero, 42);
    // The request bit gives way to the answer bit, while 0x10 is carried over.
    EXPECT_EQ(m.autorisations, AutorisationReponse | 0x10);
    const TypeCorpsReponse r = LireCorpsReponse(m.corps);
    // A nonzero error byte tells the reader that the data is a serialised exception and not a
    // result.
    EXPECT_EQ(r.Erreur, 1);
    EXPECT_EQ(r.Donnees, silencieuse ? "ERR:Routage impossible vers x" : "ERR:Routage impossible vers y");
  }
  // Other exceptions go to the intermediary that delivered the message.
  DestinataireJournal d;
  d.surRequete = [] { throw Exception(u"autre"_qs); };
  emetteur->messages.clear();
  EXPECT_THROW(LireMessageInterlocuteur(d, soi.get(), emetteur.get(), kGuidA, kGuidB, 1, AutorisationRequete,
                                        EcrireCorpsRequete(kGuidC, 1, {}, {})),
               Exception);
  // No answer may be sent as well, or the failure would be reported twice.
  EXPECT_TRUE(emetteur->messages.empty());
}

TEST(MessagesInterlocuteur, UneSourceRefuseeNAtteintAucunGestionnaire) {
  const IPtr<TIntermediaireJournal> emetteur(Creer<TIntermediaireJournal>());
  const IPtr<TIntermediaireJournal> soi(Creer<TIntermediaireJournal>());
  const QString source = kGuidA.ToString() + u" 6"_qs;
  struct Cas {
    const char* nom;
    int32_t autorisations;
    QByteArray corps;
    // Whether the source is asked about, and whether an error answer goes back.
    bool examinee;
    bool renvoyee;
    QString journal;
  };
  // A refused request is answered with an error, since its sender is waiting for one. Refused
  // answers, data and signals are dropped without a message back. The probe skips the admission
  // question and still reaches its handler.
  const std::vector<Cas> cas = {
      {"requete",
       AutorisationRequete | AutorisationNotification,
       EcrireCorpsRequete(kGuidC, 1, {}, {}),
       true,
       true,
       {}},
      {"reponse", AutorisationReponse, EcrireCorpsReponse(0, "r"), true, false, {}},
      {"reponse en erreur", AutorisationReponse, EcrireCorpsReponse(1, "e"), true, false, {}},
      {"donnees", AutorisationDonneesIntermediaire, EcrireCorpsDonneesIntermediaire(kGuidC, "k"), true, false, {}},
      {"signal", AutorisationSignalIntermediaire, EcrireCorpsSignalIntermediaire(kGuidC), true, false, {}},
      // Routing messages have checks of their own.
      {"sonde", AutorisationsSonde, {}, false, false, u"sonde %1 %2 4100"_qs.arg(kGuidA.ToString(), kGuidB.ToString())},
  };
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.nom);
    emetteur->messages.clear();
    DestinataireJournal d;
    d.admettre = false;
    LireMessageInterlocuteur(d, soi.get(), emetteur.get(), kGuidA, kGuidB, 6, x.autorisations, x.corps);
    EXPECT_EQ(d.journal, x.journal.isEmpty() ? QStringList() : QStringList{x.journal});
    // Rebuilds the line that AdmettreSource records. An answer whose error byte is not zero is
    // asked about with sansRoute set, so only the "reponse en erreur" case gets the suffix.
    const QString admission =
        source + ((x.autorisations & AutorisationReponse) && LireCorpsReponse(x.corps).Erreur != 0 ? u" sans route"_qs
                                                                                                   : QString());
    EXPECT_EQ(d.admissions, x.examinee ? QStringList{admission} : QStringList());
    // Must stop the test on a mismatch, because the first message is read below without another
    // check.
    ASSERT_EQ(emetteur->messages.size(), x.renvoyee ? 1u : 0u);
    if (!x.renvoyee) continue;
    const TIntermediaireJournal::Message& m = emetteur->messages[0];
    EXPECT_EQ(m.source, kGuidB);
    EXPECT_EQ(m.cible, kGuidA);
    EXPECT_EQ(m.numero, 6);
    // As with a routing failure, the kind changes to an answer and the notification bit is kept.
    EXPECT_EQ(m.autorisations, AutorisationReponse | AutorisationNotification);
    // The refusal goes through the same exception serialisation as a failed request, with a text
    // naming the source that was refused.
    EXPECT_EQ(LireCorpsReponse(m.corps).Donnees,
              "ERR:" + Format(SRoutageImpossibleDepuis, {kGuidA.ToString()}).toUtf8());
  }
}

class ExceptionsReponses : public testing::Test {
 protected:
  // Finalisation comes before the declarations, since the other order would act on what was just
  // declared. Doing it again in TearDown keeps these declarations from carrying over to other
  // tests.
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosExceptionsSerialisables();
    DeclarerMetaInfosInterlocuteur();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

TEST_F(ExceptionsReponses, LesExceptionsDuRoutageTraversentAvecLeurClasse) {
  struct Cas {
    // Throws instead of returning an object, so that the exception is caught through a base
    // reference, as at a real call site.
    std::function<void()> lancer;
    const char* classe;
    const char* message;
  };
  const std::vector<Cas> cas = {
      {[] { throw ERoutageImpossible(u"vers A"_qs); }, "ERoutageImpossible", "vers A"},
      {[] { throw ERoutageImpossibleSilencieux(u"vers B"_qs); }, "ERoutageImpossibleSilencieux", "vers B"},
      {[] { throw EInterruptionAttenteReponse(u"interrompu"_qs); }, "EInterruptionAttenteReponse", "interrompu"},
      // Not declared: crosses as a stand-in with its message.
      {[] { throw EExceptionMauvaisFormatInfoRoutage(SInfoRoutageFormatIncorrect); }, "EExceptionRendueSerialisable",
       "Les informations de routage ont un format incorrect"},
      {[] { throw std::runtime_error("panne"); }, "EExceptionRendueSerialisable", "panne"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.classe);
    QByteArray donnees;
    // Only std::exception is visible here, so the serialiser has to find the actual class from the
    // object itself.
    try {
      c.lancer();
    } catch (const std::exception& e) {
      donnees = SerialiserExceptionReponse(e, nullptr);
    }
    const std::unique_ptr<EExceptionSerialisable> lue = DeserialiserExceptionReponse(donnees, nullptr);
    ASSERT_TRUE(lue);
    EXPECT_STREQ(lue->ClassName(), c.classe);
    EXPECT_EQ(lue->Message().toStdString(), c.message);
  }
}

TEST_F(ExceptionsReponses, SeulesLesClassesRecenseesSontReconstruites) {
  // A name that no class registered, then its message.
  EXPECT_THROW(DeserialiserExceptionReponse(Entier(9) + "EINCONNUE" + Entier(1) + "m", nullptr), Exception);
  // A negative name length, then an empty body on the next line: both must raise instead of giving
  // back a null or partial exception.
  EXPECT_THROW(DeserialiserExceptionReponse(Entier(-5) + "n'importe quoi", nullptr), Exception);
  EXPECT_THROW(DeserialiserExceptionReponse({}, nullptr), Exception);
}

}  // namespace
}  // namespace orvane
