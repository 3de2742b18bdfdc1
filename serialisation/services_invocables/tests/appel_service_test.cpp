/*
 * Runs service calls from caller to receiver and back as bytes, both sides in one process.
 * AppelerMethodeService turns the in-values of a caller's frame into a request and hands it to a
 * lambda; in most tests the lambda passes it to ExecuterMethodeService, which fills a second
 * frame, runs the implementation and returns the reply from which the caller's variables are set.
 * The tests compare those bodies with fixed bytes, then check reference counts, release order and
 * refusals. Globals shared by the tests count live objects, hook into serialisation and log
 * releases, so they are reset around each use. A service has to outlive the Appelant built on it.
 */
#include "serialisation/services_invocables/appel_service.h"

#include "serialisation/services_invocables/serialisateurs_scalaires.h"
#include "serialisation/services_invocables/serialisateurs_tableaux.h"
#include "serialisation/services_invocables/tests/outils_services_essai.h"
#include "serialisation/services_invocables/trame_appel.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using test::Chaine;
using test::Double;
using test::Entier;
using test::Octet;
using M = TypeModeParametre;

// Raised by the constructor of TObjetAppel and lowered by its destructor, so a leaked or doubly
// freed object shows as a count other than the expected one. It is a plain int: the threads
// started below only run AppelEntiers, which creates no TObjetAppel.
int g_objetsVivants = 0;
// Run by TObjetAppel once its value is written or read, with the formatter.
std::function<void(IFormatter*)> g_apresValeur;

// The object passed as parameter O. Its value follows the class name in the request, and the hook
// fires once that value is through, which lets a test start another call while the body around it
// is still being written or read.
class TObjetAppel : public TObjetSerialisable {
  OV_CLASSE_SERIALISABLE(TObjetAppel, TObjetSerialisable, "TOBJETAPPEL")
  explicit TObjetAppel(bool liberationAuto = false) : TObjetSerialisable(liberationAuto) { ++g_objetsVivants; }
  ~TObjetAppel() override { --g_objetsVivants; }
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireInteger(valeur);
    if (g_apresValeur) g_apresValeur(f);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    // The reads mirror Serialiser: base part first, then the integer. A change to one order needs
    // the same change in the other.
    TObjetSerialisable::Deserialiser(f, format);
    valeur = f->LireInteger();
    if (g_apresValeur) g_apresValeur(f);
  }
  int32_t valeur = 0;
};

// A raw serialiser that notes the containers it releases.
std::vector<QString> g_liberes;
// Each note is the container's name followed by + when liberer is true or - when it is false, so
// "C+" means that C was released with its values freed.
class TSerialisateurJournal : public TSerialisateurParametreRaw {
 public:
  TSerialisateurJournal() : TSerialisateurParametreRaw(4, -1) {}
  void LibererConteneur(TConteneurParametre* conteneur, bool liberer) override {
    // Noted before the base call, while the container is still there to give its name.
    g_liberes.push_back(conteneur->Nom() + (liberer ? u"+"_qs : u"-"_qs));
    TSerialisateurParametreRaw::LibererConteneur(conteneur, liberer);
  }
};

// Together with the method's 0x02 this makes 0x12, the literal that later tests pass as options.
constexpr int32_t kOptionsService = 0x10;
constexpr int32_t kOptionsMethode = 0x02;

// IEssaiAppel, method 3:
//   function Calculer(A: Integer; const S: string; out R: Double; var L: TIntegerDynArray;
//                     O: TObjetAppel): Boolean;
// Frame: Result in register (0), A 32, S 40, R 48 (address), L 56 (address), O 64; TaillePile 64.
IPtr<TInfoServiceInvocable> ServiceAppel() {
  IPtr<TInfoServiceInvocable> s(Creer<TInfoServiceInvocable>());
  s->SetGuidService(TGUID::Parse("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"));
  s->SetNomService(u"IEssaiAppel"_qs);
  s->SetAutorisationsSpeciales(kOptionsService);
  // Four methods give the numbers 0 to 3. Only number 3 is described here, and the tests expect 0
  // and 2 to be refused although they are below the count.
  s->SetNombreMethodes(4);
  TInfoMethodeServiceInvocable* m = s->GetMethode(3);
  m->SetNom(u"Calculer"_qs);
  m->SetAvecValeurRetour(true);
  m->SetAutorisationsSpeciales(kOptionsMethode);
  m->CreerInfoParametres(6);
  auto* tableau = Creer<TSerialisateurParametreTableauDynamique>();
  tableau->SetSerialisateurElements(Creer<TSerialisateurParametreRaw>(4, -1));
  // The position in this table is the parameter's index: L at 4 is what SerialisateurTableau looks
  // up and what the coupling path {4, 0} starts from. Moving a row also changes the frame offsets
  // and the order of the values in both bodies.
  const struct {
    const char* nom;
    TypeModesParametre modes;
    ISerialisateurParametre* serialisateur;
  } parametres[] = {
      {"Result", {M::mpSortant, M::mpParReference}, Creer<TSerialisateurParametreRaw>(1, -1)},
      {"A", {M::mpEntrant}, Creer<TSerialisateurParametreRaw>(4, -1)},
      {"S", {M::mpEntrant, M::mpParReference}, Creer<TSerialisateurParametreString>()},
      {"R", {M::mpSortant, M::mpParReference}, Creer<TSerialisateurParametreFlottant>(8, -1)},
      {"L", {M::mpEntrant, M::mpSortant, M::mpParReference}, tableau},
      {"O", {M::mpEntrant}, Creer<TSerialisateurParametreObject>()},
  };
  for (int32_t i = 0; i < 6; ++i) {
    TInfoParametreServiceInvocable* p = m->GetParametre(i);
    p->SetNom(QString::fromLatin1(parametres[i].nom));
    p->SetModesAPriori(parametres[i].modes);
    p->SetSerialisateur(parametres[i].serialisateur);
  }
  // Comes last because the layout depends on the modes and serialisers set in the loop; the
  // offsets used by Appelant and Calculer are valid only after it.
  m->CalculerDisposition();
  return s;
}

// Method 3 (A: Integer; out B: Integer; C: Integer), each parameter with a
// serialiser made by serialisateur.
IPtr<TInfoServiceInvocable> ServiceTroisEntiers(const std::function<ISerialisateurParametre*()>& serialisateur) {
  // No options and no return value are set, so callers pass 0 as options and the reply holds B
  // alone. The frame has A at 32, the address of B at 40 and C at 48.
  IPtr<TInfoServiceInvocable> service(Creer<TInfoServiceInvocable>());
  service->SetNombreMethodes(4);
  TInfoMethodeServiceInvocable* m = service->GetMethode(3);
  m->CreerInfoParametres(3);
  for (int32_t i = 0; i < 3; ++i) {
    // Gives the names A, B and C, which the release journal then records.
    m->GetParametre(i)->SetNom(QString(QChar(u'A' + i)));
    m->GetParametre(i)->SetModesAPriori(i == 1 ? TypeModesParametre{M::mpSortant, M::mpParReference}
                                               : TypeModesParametre{M::mpEntrant});
    // The function is called once per parameter, so that no serialiser is shared between them.
    m->GetParametre(i)->SetSerialisateur(serialisateur());
  }
  m->CalculerDisposition();
  return service;
}

// A whole call of ServiceTroisEntiers' method (B set to A + 1) with A = a, C = 3.
void AppelEntiers(int32_t a) {
  // Everything is built locally and nothing of the fixture is used, so this can run on another
  // thread or inside a destructor at a thread's end.
  IPtr<TInfoServiceInvocable> service = ServiceTroisEntiers([] { return Creer<TSerialisateurParametreRaw>(4, -1); });
  TTrameAppel trame(service->GetMethode(3)->TaillePile());
  int32_t b = 0;
  EcrireValeurTrame(trame.Donnees() + 32, a);
  // B is passed by reference: its slot holds the address of b, through which the reply's value
  // comes back.
  EcrireValeurTrame(trame.Donnees() + 40, &b);
  EcrireValeurTrame<int32_t>(trame.Donnees() + 48, 3);
  AppelerMethodeService(service.get(), 3, trame.Donnees(), [&](int32_t n, QByteArray requete, int32_t options) {
    // B is an out parameter and is absent from the request. With a = 5 the request is 5 then 3,
    // the implementation stores 5 + 1 in B, and b ends as 6.
    EXPECT_EQ(requete, Entier(a) + Entier(3));
    return ExecuterMethodeService(service.get(), n, requete, options, [](int32_t, uint8_t* t) {
      auto* sortie = LireValeurTrame<int32_t*>(t + 40);
      *sortie = LireValeurTrame<int32_t>(t + 32) + 1;
    });
  });
  EXPECT_EQ(b, a + 1);
}

TSerialisateurParametreTableauDynamique* SerialisateurTableau(IInfoServiceInvocable* s) {
  // Index 4 is L in ServiceAppel; with a service whose parameter 4 is of another kind the cast
  // gives nil. The pointer is borrowed from the service and must not be used after it.
  return dynamic_cast<TSerialisateurParametreTableauDynamique*>(s->GetMethode(3)->GetParametre(4)->Serialisateur());
}

// The caller's side of Calculer(7, 'Lundi', R, L = [1, 2, 3], O.valeur = 5).
struct Appelant {
  explicit Appelant(IInfoServiceInvocable* service) : tableaux(SerialisateurTableau(service)), trame(64) {
    // The block starts with a reference count of 1, and that reference belongs to the member
    // tableau.
    auto* t = static_cast<int32_t*>(tableaux->AllouerTableau(3));
    t[0] = 1;
    t[1] = 2;
    t[2] = 3;
    tableau = t;
    objet = Creer<TObjetAppel>();
    objet->valeur = 5;
    uint8_t* f = trame.Donnees();
    EcrireValeurTrame<int32_t>(f + 32, 7);
    EcrireValeurTrame(f + 40, chaine);
    EcrireValeurTrame(f + 48, &reel);
    // L is a var parameter, so the slot holds the address of the variable and not of the array:
    // the call can then put another array in its place.
    EcrireValeurTrame(f + 56, &tableau);
    EcrireValeurTrame<TObject*>(f + 64, objet);
  }
  ~Appelant() {
    // Drops the reference on whichever array the variable holds by now, the first one or the one
    // that came with the reply. The elements are plain integers, so liberer has nothing to free.
    tableaux->FinaliserValeur(&tableau, false);
    objet->Free();
  }

  TSerialisateurParametreTableauDynamique* tableaux;
  TTrameAppel trame;
  QString chaineAppelant = u"Lundi"_qs;
  // The frame holds this address, so a test may assign chaineAppelant after construction and the
  // call sends the new text.
  QString* chaine = &chaineAppelant;
  // A value that is neither the 0.0 seen by the receiver nor the 2.5 of the reply, so the checks
  // can tell whether an out value travelled the wrong way or was never set.
  double reel = -1;
  void* tableau = nullptr;
  TObjetAppel* objet = nullptr;
};

// A, S, L as its count 3 and its elements, then O as its class name and value. R and Result are
// missing because they are out values.
const QByteArray kRequete = Entier(7) + Chaine(u"Lundi"_qs) + Entier(3) + Entier(1) + Entier(2) + Entier(3) +
                            Chaine(u"TOBJETAPPEL"_qs) + Entier(5);
// L comes first as its count 2 and the elements 9 and 8, then R, then Result. O has no part in the
// reply since it is an in parameter only.
const QByteArray kReponse = Entier(2) + Entier(9) + Entier(8) + Double(2.5) + Octet(1);

class AppelService : public test::EssaiServices {
 protected:
  void SetUp() override {
    EssaiServices::SetUp();
    // The count restarts here so that a failed test does not disturb the next one.
    g_objetsVivants = 0;
    // The request carries the object by its class name, so the class is declared before a call has
    // to read one.
    TObjetAppel::DeclarerMetaInfoClasse();
  }
  void TearDown() override {
    // Hooks capture locals of the test body by reference, so none may stay set once that body has
    // ended.
    g_apresValeur = nullptr;
    EssaiServices::TearDown();
    EXPECT_EQ(g_objetsVivants, 0);
  }

  // The implementation of Calculer on the receiving side's frame.
  void Calculer(IInfoServiceInvocable* service, uint8_t* trame) {
    // Counted before the checks, so a call that stops at the ASSERT below is counted too.
    ++appels;
    EXPECT_EQ(LireValeurTrame<uint64_t>(trame), 0u) << "the result slot starts zeroed";
    EXPECT_EQ(LireValeurTrame<int32_t>(trame + 32), 7);
    EXPECT_EQ(LireChaineTrame(trame + 40), chaineAttendue);
    auto* r = LireValeurTrame<double*>(trame + 48);
    EXPECT_EQ(*r, 0.0) << "an out value starts zeroed";
    void* l = LireValeurTrame<void*>(trame + 56);
    // l is the address of the receiving side's variable; the array itself is one more read away.
    EXPECT_EQ(TSerialisateurParametreTableauDynamique::LongueurTableau(LireValeurTrame<void*>(l)), 3);
    auto* o = dynamic_cast<TObjetAppel*>(LireValeurTrame<TObject*>(trame + 64));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->valeur, 5);
    // Tests that leave objetAppelant nil only compare with nil here, which the ASSERT above has
    // already ruled out.
    EXPECT_NE(o, objetAppelant) << "the receiving side has its own copy";

    *r = 2.5;
    TSerialisateurParametreTableauDynamique* tableaux = SerialisateurTableau(service);
    void* nouveau = tableaux->AllouerTableau(2);
    static_cast<int32_t*>(nouveau)[0] = 9;
    static_cast<int32_t*>(nouveau)[1] = 8;
    // The new array goes from one reference to two while the array received loses its own. The
    // FinaliserValeur that follows takes the count back to 1, so the variable behind l is the sole
    // holder when the reply is written.
    tableaux->CopierValeur(&nouveau, l, true);
    tableaux->FinaliserValeur(&nouveau, false);
    EcrireValeurTrame<uint8_t>(trame + OffsetResultatTrame, 1);
  }

  // A whole call of Calculer with the context on both sides; its request
  // and reply are added to corps.
  void AppelComplet(IInfoServiceInvocable* s, IInterface* contexte, std::vector<QByteArray>& corps) {
    // A fresh caller each time, since a call replaces the array and sets the out values.
    Appelant appelant(s);
    AppelerMethodeService(
        s, 3, appelant.trame.Donnees(),
        [&](int32_t numero, QByteArray requete, int32_t options) {
          corps.push_back(requete);
          // The request is stored before the execution starts, so corps alternates request and
          // reply.
          corps.push_back(ExecuterMethodeService(
              s, numero, requete, options, [&](int32_t, uint8_t* trame) { Calculer(s, trame); }, contexte));
          return corps.back();
        },
        contexte);
    EXPECT_EQ(appelant.reel, 2.5);
    EXPECT_EQ(appelant.trame.Donnees()[0], 1);
  }

  // Counts executions of Calculer within one test, nested calls included.
  int appels = 0;
  // Set by tests that want Calculer to check that the object it receives is not the caller's own.
  TObjetAppel* objetAppelant = nullptr;
  QString chaineAttendue = u"Lundi"_qs;
};

TEST_F(AppelService, AppelDUnCoteALAutreParLesOctetsDuFormateur) {
  IPtr<TInfoServiceInvocable> service = ServiceAppel();
  IInfoServiceInvocable* s = service.get();
  Appelant appelant(s);
  objetAppelant = appelant.objet;
  // Kept for comparison as an address only: once the call replaces the array, its last reference
  // is gone and the block must not be read.
  void* tableauInitial = appelant.tableau;
  QByteArray reponseVue;

  AppelerMethodeService(
      s, 3, appelant.trame.Donnees(), [&](int32_t numero, const QByteArray& requete, int32_t options) {
        EXPECT_EQ(numero, 3);
        EXPECT_EQ(options, kOptionsService | kOptionsMethode);
        EXPECT_EQ(requete, kRequete) << "in-values in ascending order";
        // Only the caller's object exists at this point; writing the request makes no copy of it.
        EXPECT_EQ(g_objetsVivants, 1);
        reponseVue = ExecuterMethodeService(s, numero, requete, options, [&](int32_t n, uint8_t* trame) {
          EXPECT_EQ(n, 3);
          Calculer(s, trame);
        });
        EXPECT_EQ(g_objetsVivants, 1) << "the object received is freed at the end of the call";
        return reponseVue;
      });

  EXPECT_EQ(appels, 1);
  EXPECT_EQ(reponseVue, kReponse) << "out-values in descending order, the result last";
  EXPECT_EQ(appelant.reel, 2.5);
  EXPECT_EQ(appelant.trame.Donnees()[0], 1) << "the result comes back in the result slot";
  EXPECT_EQ(appelant.chaineAppelant, u"Lundi"_qs);
  EXPECT_NE(appelant.tableau, tableauInitial) << "the caller's array was replaced";
  ASSERT_EQ(TSerialisateurParametreTableauDynamique::LongueurTableau(appelant.tableau), 2);
  EXPECT_EQ(static_cast<int32_t*>(appelant.tableau)[1], 8);
  // The header takes 16 bytes before the first element: 4 reserved, 4 for the reference count, 8
  // for the element count. The reference count is therefore at 16 - 4 = 12 bytes before the
  // element address.
  EXPECT_EQ(LireValeurTrame<int32_t>(static_cast<uint8_t*>(appelant.tableau) - 12), 1) << "held by the caller only";
  EXPECT_EQ(appelant.objet->valeur, 5);
}

// The request and the reply are handed on held alone, with room for a
// transport's header before their bytes.
TEST_F(AppelService, RequeteEtReponseEcritesApresUnePlaceLibre) {
  IPtr<TInfoServiceInvocable> service = ServiceAppel();
  IInfoServiceInvocable* s = service.get();
  Appelant appelant(s);
  objetAppelant = appelant.objet;
  const auto placeAvant = [](QByteArray& octets) { return octets.data_ptr().freeSpaceAtBegin(); };
  AppelerMethodeService(s, 3, appelant.trame.Donnees(), [&](int32_t numero, QByteArray requete, int32_t options) {
    EXPECT_EQ(requete, kRequete);
    // The lambda takes the array by value, so being detached here means that AppelerMethodeService
    // kept no share of it. A share would make a transport that writes into the free room copy the
    // bytes first.
    EXPECT_TRUE(requete.isDetached());
    EXPECT_GE(placeAvant(requete), kPlaceAvantCorps);
    QByteArray reponse =
        ExecuterMethodeService(s, numero, requete, options, [&](int32_t, uint8_t* trame) { Calculer(s, trame); });
    EXPECT_EQ(reponse, kReponse);
    EXPECT_TRUE(reponse.isDetached());
    EXPECT_GE(placeAvant(reponse), kPlaceAvantCorps);
    return reponse;
  });
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(appelant.objet->valeur, 5);
}

// A call made while another's body is being written or read (by the
// object's serialiser, on both sides) has bodies of its own: every body is
// the bytes of a call made alone, the outer formatter keeps its context, and
// no context stays held once the calls are over. Three rounds, so that what
// a thread keeps is used again; then calls on a thread that ends.
TEST_F(AppelService, AppelPendantUnCorpsAvecSesPropresCorps) {
  const auto tour = [this] {
    IPtr<TInfoServiceInvocable> service = ServiceAppel();
    IInfoServiceInvocable* s = service.get();
    IPtr<TObjetInterfacable> externe(Creer<TObjetInterfacable>(true));
    IPtr<TObjetInterfacable> interne(Creer<TObjetInterfacable>(true));
    std::vector<QByteArray> exterieurs, interieurs;
    bool dedans = false;
    g_apresValeur = [&](IFormatter* f) {
      // The inner call writes and reads a TObjetAppel as well, which runs this hook again; without
      // the flag the calls would nest without end.
      if (dedans) return;
      dedans = true;
      EXPECT_EQ(f->GetContexte().get(), static_cast<IInterface*>(externe.get()));
      AppelComplet(s, interne.get(), interieurs);
      EXPECT_EQ(f->GetContexte().get(), static_cast<IInterface*>(externe.get()));
      dedans = false;
    };
    AppelComplet(s, externe.get(), exterieurs);
    // The hook refers to locals of this lambda, so it is removed before they go.
    g_apresValeur = nullptr;
    EXPECT_EQ(exterieurs, (std::vector<QByteArray>{kRequete, kReponse}));
    EXPECT_EQ(interieurs, (std::vector<QByteArray>{kRequete, kReponse, kRequete, kReponse}))
        << "one call while the request is written, one while it is read";
    // Only the local pointer still holds the context: neither a formatter nor anything kept by the
    // thread has retained it.
    EXPECT_EQ(externe->RefCount(), 1);
    EXPECT_EQ(interne->RefCount(), 1);
  };
  for (int i = 0; i < 3; ++i) tour();
  // Each round is one outer call and two inner ones, as O is written once and read once: 3 x 3 =
  // 9.
  EXPECT_EQ(appels, 9);
  std::thread([] {
    // The second call can reuse what the first left on this new thread, which then ends with it.
    for (int32_t a = 1; a <= 2; ++a) AppelEntiers(a);
  }).join();
}

// A call made at a thread's end by an object that goes after the thread's
// kept streams (made before them) still has its bodies written and read.
TEST_F(AppelService, AppelALaFinDuThreadApresSesFluxGardes) {
  struct TAppelFinal {
    ~TAppelFinal() {
      AppelEntiers(5);
      if (fait) *fait = true;
    }
    bool* fait = nullptr;
  };
  bool fait = false;
  std::thread([&fait] {
    // Thread-local objects are destroyed in the reverse order of their construction. This one is
    // built before the first call on the thread, so its destructor runs after the streams which
    // that call created are gone. Moving it below AppelEntiers(4) would reverse this and lose the
    // case under test.
    thread_local TAppelFinal appelFinal;
    AppelEntiers(4);
    // The destructor sets the flag through this pointer while the thread ends; join returns after
    // that, so the flag can be read then.
    appelFinal.fait = &fait;
  }).join();
  EXPECT_TRUE(fait);
}

// Requests of every size, small enough for the room a body starts with or
// not, one after another: each request holds its own bytes only, alone and
// with room before them, and the call goes through.
TEST_F(AppelService, RequetesDeToutesTaillesLUneApresLAutre) {
  IPtr<TInfoServiceInvocable> service = ServiceAppel();
  IInfoServiceInvocable* s = service.get();
  // Long and short texts alternate so that a short request follows a longer one, where bytes left
  // from the earlier body would show, and a long one follows a short one, where the room must
  // grow.
  for (const qsizetype longueur : {300, 0, 1, 150, 190, 5000, 2, 70000, 20}) {
    Appelant appelant(s);
    objetAppelant = appelant.objet;
    appelant.chaineAppelant = QString(longueur, u'é');
    // Calculer compares with this field, so it has to follow the text sent.
    chaineAttendue = appelant.chaineAppelant;
    const QByteArray attendue = Entier(7) + Chaine(chaineAttendue) + Entier(3) + Entier(1) + Entier(2) + Entier(3) +
                                Chaine(u"TOBJETAPPEL"_qs) + Entier(5);
    AppelerMethodeService(s, 3, appelant.trame.Donnees(), [&](int32_t numero, QByteArray requete, int32_t options) {
      EXPECT_EQ(requete, attendue) << longueur;
      EXPECT_TRUE(requete.isDetached());
      EXPECT_GE(requete.data_ptr().freeSpaceAtBegin(), kPlaceAvantCorps);
      return ExecuterMethodeService(s, numero, requete, options, [&](int32_t, uint8_t* trame) { Calculer(s, trame); });
    });
    EXPECT_EQ(appelant.reel, 2.5) << longueur;
  }
  EXPECT_EQ(appels, 9);
}

// A request as large as the body the thread wrote before it starts with
// room for all of it and for what a transport appends after it, also at
// sizes where the buffer's own growth would leave less.
TEST_F(AppelService, RequeteCommeLaPrecedenteAvecSaPlaceApres) {
  IPtr<TInfoServiceInvocable> service = ServiceAppel();
  IInfoServiceInvocable* s = service.get();
  for (qsizetype longueur = 1800; longueur <= 2100; ++longueur) {
    for (int fois = 0; fois < 2; ++fois) {
      Appelant appelant(s);
      objetAppelant = appelant.objet;
      appelant.chaineAppelant = QString(longueur, u'a');
      AppelerMethodeService(s, 3, appelant.trame.Donnees(), [&](int32_t, QByteArray requete, int32_t) {
        EXPECT_GE(requete.data_ptr().freeSpaceAtBegin(), kPlaceAvantCorps);
        // Only the second pass follows a body of the same size; the first follows one from the
        // previous length, or from before the loop.
        if (fois == 1) {
          EXPECT_GE(requete.data_ptr().freeSpaceAtEnd(), kPlaceApresCorps) << longueur;
        }
        // A constant reply, without running ExecuterMethodeService, means that no reply body is
        // written in between. The body before the second request is thus the first request of the
        // same length.
        return kReponse;
      });
    }
  }
}

TEST_F(AppelService, OptionsDeSecuriteDifferentesRefusees) {
  IPtr<TInfoServiceInvocable> service = ServiceAppel();
  const auto executer = [&](int32_t options, int32_t bitsIgnores) {
    return ExecuterMethodeService(
        service.get(), 3, kRequete, options, [&](int32_t, uint8_t* trame) { Calculer(service.get(), trame); }, nullptr,
        nullptr, bitsIgnores);
  };
  // The expected value is 0x12. The cases are no bit, each bit alone, and both with one bit too
  // many: a superset is refused as well as a subset.
  for (const int32_t options : {0, kOptionsService, kOptionsMethode, kOptionsService | kOptionsMethode | 0x80}) {
    test::AttendreErreur<Exception>(
        [&] { executer(options, 0); },
        u"Accès refusé, les options de sécurité de communication n'ont pas les valeurs attendues."_qs);
  }
  EXPECT_EQ(appels, 0) << "nothing read or called";
  // The options are 0x92 against the expected 0x12 and differ by 0x80 alone. The mask contains
  // 0x80, so the difference is ignored and the call runs.
  EXPECT_EQ(executer(kOptionsService | kOptionsMethode | 0x80, 0x00181090), kReponse) << "an ignored bit";
  EXPECT_EQ(appels, 1);
}

TEST_F(AppelService, NumerosDeMethodeHorsDescriptionRefuses) {
  IPtr<TInfoServiceInvocable> service = ServiceAppel();
  Appelant appelant(service.get());
  // Below zero, not described, equal to the count, and far beyond it. The options passed are the
  // right ones, so the refusal can only come from the number.
  for (const int32_t numero : {-1, 0, 2, 4, 1000}) {
    const QString texte =
        QStringLiteral("Appel refusé : le service IEssaiAppel n'a pas de méthode de numéro %1.").arg(numero);
    test::AttendreErreur<Exception>(
        [&] { ExecuterMethodeService(service.get(), numero, kRequete, 0x12, [](int32_t, uint8_t*) {}); }, texte);
    // The calling side must refuse with the same text. If the lambda were reached, its empty reply
    // would not produce that message.
    test::AttendreErreur<Exception>(
        [&] {
          AppelerMethodeService(service.get(), numero, appelant.trame.Donnees(),
                                [](int32_t, const QByteArray&, int32_t) { return QByteArray(); });
        },
        texte);
  }
}

TEST_F(AppelService, CheminsDeCouplageVerifies) {
  IPtr<TInfoServiceInvocable> service = ServiceAppel();
  // A reference into the service's own description: what is assigned to it applies to the next
  // execution.
  TypeInfoCouplagesParametresServiceInvocable& couplages = service->GetMethode(3)->InfoCouplages();
  // Each side is a path of indices. {4, 0} is parameter L then its sub-container 0, the element
  // one; {1} is parameter A.
  couplages.append({{4, 0}, {1}});
  EXPECT_EQ(ExecuterMethodeService(service.get(), 3, kRequete, 0x12,
                                   [&](int32_t, uint8_t* trame) { Calculer(service.get(), trame); }),
            kReponse)
      << "a coupling with the array's element sub-container";
  // In order: index 6 when the parameters end at 5, a negative index, an empty path, sub-container
  // 2 of L which has only 0 and 1, a sub-container of the raw integer A, and one below L's raw
  // element.
  const std::vector<TypeInfoCouplageParametresServiceInvocable> invalides = {
      {{6}, {1}}, {{-1}, {1}}, {{}, {1}}, {{1}, {4, 2}}, {{1}, {1, 0}}, {{4, 0, 0}, {1}}};
  for (const auto& invalide : invalides) {
    // Replaces the whole list, so that each refusal is due to this one coupling.
    couplages = {invalide};
    test::AttendreErreur<Exception>(
        [&] { ExecuterMethodeService(service.get(), 3, kRequete, 0x12, [](int32_t, uint8_t*) {}); },
        u"Appel refusé : un couplage de paramètres désigne un conteneur inexistant."_qs);
  }
  EXPECT_EQ(appels, 1);
}

TEST_F(AppelService, EchecsDuCoteRecepteurLiberentLesConteneurs) {
  IPtr<TInfoServiceInvocable> service = ServiceAppel();
  test::AttendreErreur<Exception>(
      [&] {
        ExecuterMethodeService(service.get(), 3, kRequete, 0x12, [](int32_t, uint8_t*) {
          // There is no Appelant in this test, so the one live object is the one read from the
          // request.
          EXPECT_EQ(g_objetsVivants, 1);
          throw Exception(u"Échec de l'implémentation"_qs);
        });
      },
      u"Échec de l'implémentation"_qs);
  EXPECT_EQ(g_objetsVivants, 0) << "the object received is freed";
  test::AttendreErreur<EReadError>(
      [&] {
        // Two bytes short, the request breaks inside the object's value, after its class name: a
        // failure while the last parameter is being read.
        ExecuterMethodeService(service.get(), 3, kRequete.left(kRequete.size() - 2), 0x12, [](int32_t, uint8_t*) {});
      },
      u"Erreur de lecture du flux"_qs);
  EXPECT_EQ(g_objetsVivants, 0);
}

TEST_F(AppelService, EchecDeLaReponseLibereSansToucherAuxValeursDeLAppelant) {
  IPtr<TInfoServiceInvocable> service = ServiceAppel();
  Appelant appelant(service.get());
  void* tableauInitial = appelant.tableau;
  test::AttendreErreur<EReadError>(
      [&] {
        // Six bytes end inside L, the first value of the reply, so reading fails before any out
        // value is complete.
        AppelerMethodeService(service.get(), 3, appelant.trame.Donnees(),
                              [](int32_t, const QByteArray&, int32_t) { return kReponse.left(6); });
      },
      u"Erreur de lecture du flux"_qs);
  EXPECT_EQ(appelant.tableau, tableauInitial);
  // The count is back at the caller's single reference, so any that the call took on the array has
  // been dropped despite the failure.
  EXPECT_EQ(LireValeurTrame<int32_t>(static_cast<uint8_t*>(appelant.tableau) - 12), 1) << "reference given back";
  EXPECT_EQ(g_objetsVivants, 1) << "the caller's object is never freed";
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST_F(AppelService, ConteneursLiberesEnOrdreDecroissantMemeEnCasDEchec) {
  IPtr<TInfoServiceInvocable> service = ServiceTroisEntiers([] { return Creer<TSerialisateurJournal>(); });
  TInfoMethodeServiceInvocable* m = service->GetMethode(3);
  const QByteArray requete = Entier(1) + Entier(3);
  // The receiver owns the values it read and releases them with liberer true. The caller's
  // containers, in the list below, use false, because their values still belong to the caller.
  const std::vector<QString> recepteur = {u"C+"_qs, u"B+"_qs, u"A+"_qs};
  const std::vector<QString> appelant = {u"C-"_qs, u"B-"_qs, u"A-"_qs};

  // The journal is global and only grows, so it is emptied before each call whose releases are
  // compared.
  g_liberes.clear();
  EXPECT_EQ(ExecuterMethodeService(
                service.get(), 3, requete, 0,
                [](int32_t, uint8_t* trame) { EcrireValeurTrame<int32_t>(LireValeurTrame<void*>(trame + 40), 2); }),
            Entier(2));
  EXPECT_EQ(g_liberes, recepteur);
  g_liberes.clear();
  EXPECT_THROW(
      ExecuterMethodeService(service.get(), 3, requete, 0, [](int32_t, uint8_t*) { throw Exception(u"Échec"_qs); }),
      Exception);
  EXPECT_EQ(g_liberes, recepteur);

  TTrameAppel trame(m->TaillePile());
  int32_t a = 1, b = 0, c = 3;
  EcrireValeurTrame(trame.Donnees() + 32, a);
  EcrireValeurTrame(trame.Donnees() + 40, &b);
  EcrireValeurTrame(trame.Donnees() + 48, c);
  g_liberes.clear();
  AppelerMethodeService(service.get(), 3, trame.Donnees(), [&](int32_t, const QByteArray& corps, int32_t) {
    EXPECT_EQ(corps, requete);
    return Entier(2);
  });
  EXPECT_EQ(b, 2);
  EXPECT_EQ(g_liberes, appelant);
  g_liberes.clear();
  // One byte is too short for the 4-byte B, so the failure comes while the reply is read, with all
  // three containers still to release. The frame of the previous call is used again.
  EXPECT_THROW(AppelerMethodeService(service.get(), 3, trame.Donnees(),
                                     [&](int32_t, const QByteArray&, int32_t) { return QByteArray("\x01"); }),
               EReadError);
  EXPECT_EQ(g_liberes, appelant);
}

}  // namespace
}  // namespace orvane
