// What the generator writes for the fixture contract, used as the contracts
// of contrats/ are: objects handed across the dispatcher, an exception raised
// on the serving side and raised again on the calling side, a notification
// replayed on several subscribers, and the table of an option record.
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/appel_service.h"
#include "serialisation/services_invocables/concentrateur_interface.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/serialisateur_parametre.h"
#include "serialisation/typeinfo/infos_options.h"
#include "contrats/authentification_contrat.h"
#include "contrats/infos_serveur_contrat.h"
#include "contrats/journal_evenements_serveur_contrat.h"
#include "contrats/messagerie_contrat.h"
#include "contrats/parametres_envoi_email.h"
#include "contrats/options_dynamiques_serveur_contrat.h"
#include "contrats/securite_serveur_tcp_contrat.h"
#include "contrats/statut_contact_serveur_contrat.h"
#include "testing/contrats/essai_services_contrat.h"
#include "testing/contrats/objets_essai.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// A serialisable class that the contract does not name: a peer may still send one.
class TAutreObjet : public TObjetSerialisable {
  // Registered in SetUp like the contract's own classes, so that reading one back can resolve its
  // class. The refusal expected in the tests is then about the type found, not about an unknown
  // class.
  OV_CLASSE_SERIALISABLE(TAutreObjet, TObjetSerialisable, "TAUTREOBJETESSAI")
  explicit TAutreObjet(bool liberationAuto = false) : TObjetSerialisable(liberationAuto) {}
};

// Frees an object that a call handed over.
struct LibererObjet {
  // Objects handed over by a call are released with Free, not delete. unique_ptr does not run its
  // deleter on a null pointer, so a nil result or a nil out-parameter can be wrapped without a
  // test.
  void operator()(TObject* o) const { o->Free(); }
};
// The owner is generic because the tests own both TObjetEssai and TAutreObjet instances, and the
// two are not in the same branch of classes.
template <class T>
using Possede = std::unique_ptr<T, LibererObjet>;
using ObjetPossede = Possede<TObjetEssai>;

// Runs the callback on a binary formatter set over a memory buffer and returns what was written.
// The formatter points at the buffer and the buffer at the byte array, so their declaration order
// matters: locals are destroyed in reverse, and the formatter goes before what it writes to.
QByteArray Ecrire(const std::function<void(IFormatter*)>& ecrire) {
  QByteArray octets;
  QBuffer flux(&octets);
  flux.open(QIODevice::WriteOnly);
  IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
  ecrire(f.get());
  return octets;
}

// Raises the exception written in the bytes, with its class.
void ReleverExceptionLue(QByteArray octets) {
  // QBuffer needs a modifiable QByteArray that outlives it. The parameter is taken by value for
  // that reason, and the caller's bytes stay as they were.
  QBuffer flux(&octets);
  flux.open(QIODevice::ReadOnly);
  IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
  // The exception read from the bytes is a heap object owned here. Relever throws, and the
  // unwinding frees this object on the way out, so nothing is left for the caller to release.
  const std::unique_ptr<EExceptionSerialisable> exception = LireExceptionSerialisable(f.get());
  exception->Relever();
}

// A proxy's concentrator whose calls go through an exchange of bytes.
class TConcentrateurEchange : public TConcentrateurDInterface {
 public:
  // The exchange is moved in because it may carry captures. Passing true to the base goes with the
  // way these objects are held: the tests keep them by IPtr and do not free them by hand.
  explicit TConcentrateurEchange(TypeEchangeAppelService echange)
      : TConcentrateurDInterface(true), echange_(std::move(echange)) {}

  // Numbers 0 to 2 belong to the root interface and are answered here, in the calling process.
  // From 3 on, the arguments in the frame become a request, echange_ turns the request into a
  // reply, and the reply's values go back into the same frame. Transformer, number 3, is thus the
  // first method of IEssaiObjets that crosses as bytes.
  int32_t InvoquerMethode(int32_t numero, uint8_t* trame) override {
    if (numero < 3) return TConcentrateurDInterface::InvoquerMethode(numero, trame);
    AppelerMethodeService(Description(), numero, trame, echange_);
    // A call that crossed reports the frame size that the description gives for its method.
    return Description()->GetMethode(numero)->TaillePile();
  }

 private:
  // Used for the calls numbered 3 and up. Whatever it captures by pointer must outlive the proxy,
  // since it is run again at each of those calls.
  TypeEchangeAppelService echange_;
};

// The exchange with a serving side in the same process: the request is run
// on the implementation through the dispatcher; an exception raised there
// crosses as bytes and is raised again on the calling side with its class.
TypeEchangeAppelService Boucle(IInfoServiceInvocable* description, IInterface* implementation) {
  // The two pointers are captured bare, with no reference taken. The caller must keep the
  // description and the implementation alive as long as the returned function. The tests hold both
  // in IPtr variables declared before the proxy, so the proxy is destroyed first.
  return [=](int32_t numero, const QByteArray& requete, int32_t options) {
    // Declared outside the try so that the bytes outlive the handler. The caught exception dies at
    // the end of the catch block, and only its written form goes on to the calling side, as it
    // would over a real link.
    QByteArray exception;
    try {
      // Reading the arguments happens inside the try too. A request refused before the method runs
      // therefore crosses in the same way as an exception raised by the method itself, which the
      // test on incoherent addresses relies on.
      return ExecuterMethodeService(description, numero, requete, options, [&](int32_t n, uint8_t* trame) {
        DistribuerAppel(description, implementation, n, trame);
      });
    } catch (const std::exception& e) {
      exception = Ecrire([&](IFormatter* f) { EcrireExceptionSerialisable(f, e); });
    }
    // Reached only after a catch, because the try block returns when the call succeeds. Raising
    // here, outside the handler, means that no serving-side exception is still being handled.
    ReleverExceptionLue(exception);
    return QByteArray();  // not reached
  };
}

// A service that leaves traces of what reached it: the number of calls and whether the last
// non-null source was of the derived class. The tests read them through a raw pointer, without
// passing by the proxy.
class TServiceObjets : public TObjetInterfacable, public IEssaiObjets {
 public:
  // Passing true goes with IPtr ownership: the tests give the new object to an IPtr at once and do
  // not free it themselves.
  TServiceObjets() : TObjetInterfacable(true) {}

  // The source is lent; the copy and the result are new objects handed over.
  TObjetEssai* Transformer(TObjetEssai* source, TObjetEssai*& copie) override {
    // Counted before the null test, so a nil source counts as a call. A request refused while its
    // arguments are read leaves the counter alone.
    ++appels;
    // On a nil source, copie is left exactly as it came in and the result is nil.
    if (!source) return nullptr;
    // Looks at the class the object has after the crossing, whatever the declared parameter type
    // says. It tells whether a derived source was rebuilt as derived on the serving side.
    sourceDerivee = dynamic_cast<TObjetEssaiDerive*>(source) != nullptr;
    // The copy differs from the source in both fields, so the caller can tell a value computed
    // here from its own values sent back.
    copie = Creer<TObjetEssai>(source->Nom + u'!', source->Valeur + 1);
    // The result is declared as the base class but built as the derived one. The reply must carry
    // the real class, and Marque is read back through a derived pointer to prove it.
    auto* resultat = Creer<TObjetEssaiDerive>();
    resultat->Nom = source->Nom;
    resultat->Marque = true;
    return resultat;
  }
  // Both the text and the code come from the arguments, so the caller can check that the exception
  // it catches carries the values it sent.
  void Echouer(const QString& texte, int32_t code) override { throw EErreurEssai(texte, code); }

  int32_t appels = 0;
  bool sourceDerivee = false;

 protected:
  // Answers for the interface listed in the template arguments, then leaves other identifiers to
  // the base class. An interface added to the class must also be added to this list to be found
  // here.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEssaiObjets>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

class ContratsGeneres : public testing::Test {
 protected:
  void SetUp() override {
    // Finalising comes first to clear what an earlier test of the same process may have
    // registered. After the declarations below, it would undo them.
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosExceptionsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosSerialisateursParametres();
    contrats::DeclarerMetaInfosContrat_EssaiContrats();
    TAutreObjet::DeclarerMetaInfoClasse();
  }
  // Drops the registrations made by SetUp, so that the next test does not depend on which one ran
  // before it.
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }

  template <class I>
  static IPtr<IInfoServiceInvocable> Description() {
    // Each call builds a new description from the type information of I. Its methods are numbered
    // from 0 with the root's three first, so the contract's own methods start at 3.
    return Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<I>());
  }

  // The generated proxy of I over a concentrator that exchanges bytes.
  template <class I>
  static IPtr<I> Mandataire(TypeEchangeAppelService echange) {
    // The class pointer is kept beside the interface pointer because GenererInterface is called on
    // the class, while garde holds the reference that keeps the object alive meanwhile.
    auto* concentrateur = Creer<TConcentrateurEchange>(std::move(echange));
    IPtr<IAvecConteneur> garde(concentrateur);
    concentrateur->GenererInterface(Description<I>().get());
    return Interroger<I>(garde.get());
  }
};

TEST_F(ContratsGeneres, ObjetsPretesALAppeleEtRemisAuReceveur) {
  // The raw pointer serves to read the counters later. The reference held by garde is the one that
  // keeps the object alive.
  auto* implementation = Creer<TServiceObjets>();
  IPtr<IEssaiObjets> garde(implementation);
  IPtr<IInfoServiceInvocable> description = Description<IEssaiObjets>();
  IPtr<IEssaiObjets> s = Mandataire<IEssaiObjets>(Boucle(description.get(), implementation));

  // The source is only lent to the call, so it stays owned here and is freed at the end of the
  // test.
  const ObjetPossede source(Creer<TObjetEssai>(u"Anne"_qs, 41));
  TObjetEssai* copie = nullptr;
  // The result is owned as soon as it comes back, so a failed assertion below does not leak it.
  const ObjetPossede resultat(s->Transformer(source.get(), copie));
  // Wrapped after the call, because the call is what fills copie. An owner built earlier would
  // have held the null pointer and freed nothing.
  const ObjetPossede copiePossedee(copie);
  // New objects of the classes the serving side made, read from the bytes.
  ASSERT_TRUE(resultat && copie);
  EXPECT_EQ(copie->Nom, u"Anne!"_qs);
  // The value 41 crosses to the serving side, becomes 42 there, and crosses back inside the copy.
  EXPECT_EQ(copie->Valeur, 42);
  // The declared type is the base class, so a lost class would give a null pointer here. The
  // assertion that follows stops the test before it is dereferenced.
  auto* derive = dynamic_cast<TObjetEssaiDerive*>(resultat.get());
  ASSERT_TRUE(derive);
  EXPECT_TRUE(derive->Marque);
  EXPECT_EQ(derive->Nom, u"Anne"_qs);
  // Counterpart of the derived case below: a plain object must not arrive as a derived one, or the
  // later check would prove nothing.
  EXPECT_FALSE(implementation->sourceDerivee);

  // A derived object stands for its class and arrives with its own.
  auto* sourceDerivee = Creer<TObjetEssaiDerive>();
  const ObjetPossede garde2(sourceDerivee);
  TObjetEssai* copie2 = nullptr;
  // This result and this copy are not examined. They are wrapped because the call makes new
  // objects that somebody has to free.
  const ObjetPossede resultat2(s->Transformer(sourceDerivee, copie2));
  const ObjetPossede copie2Possedee(copie2);
  EXPECT_TRUE(implementation->sourceDerivee);

  // Nil goes and comes back as nil.
  TObjetEssai* copie3 = nullptr;
  // No owner is needed here, since both the result and the copy are expected to be nil.
  EXPECT_EQ(s->Transformer(nullptr, copie3), nullptr);
  EXPECT_EQ(copie3, nullptr);
  // The calls are the plain object, the derived object and nil. The last one counted as well, so
  // its nil answer came from the method and not from a shortcut on the calling side.
  EXPECT_EQ(implementation->appels, 3);
}

TEST_F(ContratsGeneres, ObjetDUneAutreClasseRefuseDesDeuxCotes) {
  auto* implementation = Creer<TServiceObjets>();
  IPtr<IEssaiObjets> garde(implementation);
  IPtr<IInfoServiceInvocable> description = Description<IEssaiObjets>();
  const int32_t transformer = 3;  // the first method after the root's three
  // The number is written by hand, so its name is checked before use. An assertion, because with
  // another method at this place the rest of the test would have no meaning.
  ASSERT_EQ(description->GetMethode(transformer)->Nom(), u"Transformer"_qs);

  // Serving side: a request whose object is of a class the contract does not admit.
  const QByteArray requete = Ecrire([](IFormatter* f) {
    const Possede<TAutreObjet> autre(Creer<TAutreObjet>());
    f->EcrireInstance(autre.get(), TFSTout::Classe());
  });
  try {
    // Executed directly and not through Boucle, so the exception is caught as it was raised,
    // without a passage through bytes.
    ExecuterMethodeService(description.get(), transformer, requete, 0, [&](int32_t n, uint8_t* trame) {
      DistribuerAppel(description.get(), implementation, n, trame);
    });
    // Reached if nothing was raised. Without it, a request wrongly accepted would leave the try
    // block quietly and this part would pass.
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidCast& e) {
    EXPECT_EQ(e.Message(), u"Transtypage de classe incorrect"_qs);
  }
  // The counter is the first thing Transformer touches, so zero shows that the refusal came while
  // the argument was read, before the method was entered.
  EXPECT_EQ(implementation->appels, 0);

  // Calling side: a reply (out-values last parameter first) whose copy is
  // right and whose result is not: neither is handed over, both are freed.
  IPtr<IEssaiObjets> s = Mandataire<IEssaiObjets>([](int32_t, const QByteArray&, int32_t) {
    // A stand-alone exchange that ignores the method number, the request and the options, and
    // gives the same hand-written reply whatever is asked.
    return Ecrire([](IFormatter* f) {
      // The good object is read first and the wrong one after it. A reader that handed values over
      // as it went would already have given the copy to the caller when the refusal came.
      const ObjetPossede copie(Creer<TObjetEssai>(u"c"_qs, 1));
      f->EcrireInstance(copie.get(), TFSTout::Classe());
      auto* autre = Creer<TAutreObjet>();
      f->EcrireInstance(autre, TFSTout::Classe());
      autre->Free();
    });
  });
  TObjetEssai* copie = nullptr;
  try {
    // The source can be nil, since the exchange above does not look at the request.
    s->Transformer(nullptr, copie);
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidCast& e) {
    EXPECT_EQ(e.Message(), u"Transtypage de classe incorrect"_qs);
  }
  // Still null although the object for it was valid and had been read: out-values are handed over
  // together or not at all.
  EXPECT_EQ(copie, nullptr);
}

TEST_F(ContratsGeneres, ExceptionLeveeDerriereLeDistributeurReleveeAvecSaClasse) {
  auto* implementation = Creer<TServiceObjets>();
  IPtr<IEssaiObjets> garde(implementation);
  IPtr<IInfoServiceInvocable> description = Description<IEssaiObjets>();
  IPtr<IEssaiObjets> s = Mandataire<IEssaiObjets>(Boucle(description.get(), implementation));
  try {
    // Goes through Boucle, so the exception is written to bytes on one side and rebuilt on the
    // other before it arrives here.
    s->Echouer(u"Fiche absente"_qs, 404);
    ADD_FAILURE() << "no exception";
  } catch (const EErreurEssai& e) {
    // Catching by the exact class is part of the check: an exception that had lost its class would
    // not match this handler. The code is compared as well as the message, to show that the
    // class's own field crossed too.
    EXPECT_EQ(e.Message(), u"Fiche absente"_qs);
    EXPECT_EQ(e.Code, 404);
  }
}

// A subscriber that keeps what each call brought and may refuse.
class TAbonne : public TObjetInterfacable, public IEssaiAbonneDetaille {
 public:
  // The flag decides whether this subscriber turns accepter to false when the event reaches it.
  explicit TAbonne(bool refuser) : TObjetInterfacable(true), refuser_(refuser) {}

  void SurEvenement(const QString& nomParam, const TPoint& pointParam, TObjetEssai* objetParam,
                    bool& accepter) override {
    nom = nomParam;
    point = pointParam;
    // The pointer is kept for an address comparison. The object is lent by the caller, and the
    // subscriber does not free it.
    objet = objetParam;
    // Recorded before the refusal below, so it shows what the previous subscriber left. Recorded
    // afterwards, it would show this subscriber's own answer.
    accepterRecu = accepter;
    if (refuser_) accepter = false;
  }
  void SurDetail(TypeNiveauEssai niveauParam) override { niveau = niveauParam; }

  QString nom;
  TPoint point;
  TObjetEssai* objet = nullptr;
  bool accepterRecu = false;
  // Starts at 0, a value below the enumeration's lowest rank, so it cannot be mistaken for a level
  // that was received.
  TypeNiveauEssai niveau{};

 protected:
  // Both the detailed interface and the one it inherits from are listed, so a query for either
  // identifier finds the subscriber.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEssaiAbonneDetaille, IEssaiAbonne>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  bool refuser_;
};

// Replays each call's frame on every subscriber in turn, as multicast does.
class TConcentrateurDiffusion : public TConcentrateurDInterface {
 public:
  TConcentrateurDiffusion() : TConcentrateurDInterface(true) {}

  // The root's methods stay with the base class. For the others the same frame is passed to the
  // subscribers in list order, so a var parameter changed by one is what the next receives. With
  // an empty list the frame comes back untouched. An exception that leaves one subscriber ends the
  // loop, and those after it are not called.
  int32_t InvoquerMethode(int32_t numero, uint8_t* trame) override {
    if (numero < 3) return TConcentrateurDInterface::InvoquerMethode(numero, trame);
    for (const IPtr<IInterface>& abonne : abonnes) InvoquerSurInterface(abonne.get(), numero, trame);
    return 0;
  }

  // The order of the list is the order of delivery. The list holds references, so the subscribers
  // live at least as long as they are in it.
  std::vector<IPtr<IInterface>> abonnes;
};

TEST_F(ContratsGeneres, NotificationRejoueeSurChaqueAbonne) {
  // The detailed interface inherits from the simple one, and both must bear the mark. An ordinary
  // service interface, whose methods hand back results, must not.
  EXPECT_TRUE(InfosInterfaceDe<IEssaiAbonne>()->notification);
  EXPECT_TRUE(InfosInterfaceDe<IEssaiAbonneDetaille>()->notification);
  EXPECT_FALSE(InfosInterfaceDe<IEssaiObjets>()->notification);

  // The refusing subscriber comes first on purpose: the refusal can then be seen arriving at the
  // second one. In the other order both would receive true.
  auto* premier = Creer<TAbonne>(true);
  auto* second = Creer<TAbonne>(false);
  auto* diffusion = Creer<TConcentrateurDiffusion>();
  IPtr<IAvecConteneur> garde(diffusion);
  // From here the list owns the subscribers, and the two raw pointers are for reading what they
  // recorded. The cast goes to the inherited interface, while the proxy made below is of the
  // detailed one.
  diffusion->abonnes = {IPtr<IInterface>(static_cast<IEssaiAbonne*>(premier)),
                        IPtr<IInterface>(static_cast<IEssaiAbonne*>(second))};
  diffusion->GenererInterface(Description<IEssaiAbonneDetaille>().get());
  IPtr<IEssaiAbonneDetaille> a = Interroger<IEssaiAbonneDetaille>(garde.get());
  ASSERT_TRUE(a);

  const ObjetPossede objet(Creer<TObjetEssai>(u"o"_qs, 5));
  // Starts true so that a refusal shows. The first subscriber records true and sets false, the
  // second records false and leaves it, and the caller reads false.
  bool accepter = true;
  a->SurEvenement(u"Événement"_qs, TPoint{1, 2, u"P"_qs}, objet.get(), accepter);
  for (TAbonne* abonne : {premier, second}) {
    EXPECT_EQ(abonne->nom, u"Événement"_qs);
    EXPECT_EQ(abonne->point.Y, 2);
    EXPECT_EQ(abonne->point.Nom, u"P"_qs);
    EXPECT_EQ(abonne->objet, objet.get());  // lent as it is: no copy without bytes
  }
  // The var parameter goes from one subscriber to the next, then back to the caller.
  EXPECT_TRUE(premier->accepterRecu);
  EXPECT_FALSE(second->accepterRecu);
  EXPECT_FALSE(accepter);

  // This level has rank 3 and the subscribers' fields still hold 0, so the equality below can only
  // come from a delivery.
  a->SurDetail(TypeNiveauEssai::cNiveauMoyen);
  EXPECT_EQ(premier->niveau, TypeNiveauEssai::cNiveauMoyen);
  EXPECT_EQ(second->niveau, TypeNiveauEssai::cNiveauMoyen);
}

// One row per option of TypeOptionsEssai, in walk order: where its field lies.
struct OptionAttendue {
  // Fields of nested records are named by their path, with a dot between levels.
  const char* chemin;
  TypeGenreOption genre;
  // Gives the address of the field in a real object. The expected position is thus worked out by
  // the language from the field itself, apart from the table under test. The lambdas given for it
  // capture nothing, which lets them convert to a plain function pointer.
  void* (*champ)(TypeOptionsEssai& options);
  // In bytes. Sets are counted by their storage: 32 bytes for Octets are 256 bits, one for each
  // byte value.
  size_t taille;
  const TInfosType* type;
};

TEST_F(ContratsGeneres, TableDUnEnregistrementDOptions) {
  using G = TypeGenreOption;
  using T = TypeOptionsEssai;
  // The rows are compared by position, so they must follow the order of the table. Petit has a row
  // though its kind is Ignoree, while Interne and Lettre, which appear among the defaults further
  // down, are fields without a row.
  const OptionAttendue attendues[] = {
      {"debug", G::Booleen, [](T& o) -> void* { return &o.debug; }, 1, InfosTypeDe<bool>()},
      {"trace.actif", G::Booleen, [](T& o) -> void* { return &o.trace.actif; }, 1, InfosTypeDe<bool>()},
      {"trace.tracerblocs", G::Cardinal, [](T& o) -> void* { return &o.trace.tracerblocs; }, 4,
       InfosTypeDe<uint32_t>()},
      {"trace.cache.taille", G::Entier, [](T& o) -> void* { return &o.trace.cache.taille; }, 4, InfosTypeDe<int32_t>()},
      {"Niveau", G::Enumeration, [](T& o) -> void* { return &o.Niveau; }, 1, InfosTypeDe<TypeNiveauEssai>()},
      {"Couleurs", G::Ensemble, [](T& o) -> void* { return &o.Couleurs; }, 1, InfosTypeDe<TCouleurs>()},
      {"Octets", G::Ensemble, [](T& o) -> void* { return &o.Octets; }, 32, InfosTypeDe<TOctetsEssai>()},
      {"Petit", G::Ignoree, [](T& o) -> void* { return &o.Petit; }, 2, InfosTypeDe<int16_t>()},
      {"Delai", G::Int64, [](T& o) -> void* { return &o.Delai; }, 8, InfosTypeDe<int64_t>()},
      {"Taux", G::DateHeure, [](T& o) -> void* { return &o.Taux; }, 8, InfosTypeDe<double>()},
      {"Nom", G::Chaine, [](T& o) -> void* { return &o.Nom; }, sizeof(QString), InfosTypeDe<QString>()},
  };
  const TInfosOptions* infos = InfosOptionsDe<T>();
  EXPECT_EQ(infos->nom, "Options Essai");
  EXPECT_EQ(infos->type, InfosTypeDe<T>());
  // An assertion, because the loop below uses one index for both lists and would read past the end
  // of the shorter one.
  ASSERT_EQ(infos->options.size(), std::size(attendues));
  T options;
  // Seen as bytes, so that an offset from the table can be added to it directly.
  auto* base = reinterpret_cast<uint8_t*>(&options);
  for (size_t i = 0; i < std::size(attendues); ++i) {
    const OptionAttendue& a = attendues[i];
    const TInfosOption& o = infos->options[i];
    // Puts the option's path in the message of a failure inside the loop, where the line number
    // alone would not tell the row.
    SCOPED_TRACE(a.chemin);
    EXPECT_EQ(o.chemin, a.chemin);
    EXPECT_EQ(o.genre, a.genre);
    EXPECT_EQ(base + o.offset, a.champ(options));  // the offset reaches the field, through nested records
    EXPECT_EQ(static_cast<size_t>(o.taille), a.taille);
    EXPECT_EQ(o.type, a.type);
  }
  // Index 2 is trace.tracerblocs, counted from 0 in the rows above.
  EXPECT_EQ(infos->options[2].description, "tracer la vie des blocs");

  // The names an option shows: an enumeration from its first rank, a set's element type, none for bytes.
  const TInfosType* niveau = infos->options[4].TypeNomme();
  ASSERT_TRUE(niveau);
  // Ranks start at 2 here, so 3 is the second name, and 1, below the lowest rank, gives an empty
  // string and no error.
  EXPECT_EQ(niveau->plusBasse, 2);
  EXPECT_EQ(niveau->NomValeur(3), u"cNiveauMoyen"_qs);
  EXPECT_EQ(niveau->NomValeur(1), QString());
  // For a set, the names worth showing are those of its elements, so the answer is the type of
  // TCouleur and not that of TCouleurs. The set of bytes at index 6 has no names to give.
  EXPECT_EQ(infos->options[5].TypeNomme(), InfosTypeDe<TCouleur>());
  EXPECT_EQ(infos->options[6].TypeNomme(), nullptr);

  // The constant of defaults; a value-initialised record holds zeros.
  const T& d = DefautsOptionsDe<T>();
  EXPECT_TRUE(d.debug);
  // A field that is not an option still has its value in the constant of defaults.
  EXPECT_EQ(d.Interne, 7);
  EXPECT_FALSE(d.trace.actif);
  // Too large for a signed 32-bit integer, whose highest value is 2147483647. A default that
  // passed through a signed type would come out wrong here.
  EXPECT_EQ(d.trace.tracerblocs, 4000000000u);
  EXPECT_EQ(d.trace.cache.taille, -20);
  EXPECT_EQ(d.Niveau, TypeNiveauEssai::cNiveauHaut);
  // The extra parentheses are needed: the preprocessor does not treat braces as grouping and would
  // split the macro's argument at the comma.
  EXPECT_EQ(d.Couleurs, (TCouleurs{TCouleur::Rouge, TCouleur::Bleu}));
  EXPECT_TRUE(d.Octets.Contient(1) && d.Octets.Contient(200));
  // With the two memberships checked above, a count of 2 shows that the set holds nothing else.
  EXPECT_EQ(d.Octets.Nombre(), 2);
  EXPECT_EQ(d.Petit, -3);
  // Outside the 32-bit range, so the full width of the field is checked.
  EXPECT_EQ(d.Delai, -5000000000);
  EXPECT_EQ(d.Taux, 2.5);
  EXPECT_EQ(d.Nom, u"Velmo"_qs);
  EXPECT_EQ(d.Lettre, QChar(u'é'));
  // The braces ask for value-initialisation. Getting zeros here shows that the defaults live in
  // the separate constant and are not initialisers of the record's own members.
  const T zeros{};
  EXPECT_FALSE(zeros.debug);
  EXPECT_EQ(zeros.trace.tracerblocs, 0u);
  EXPECT_TRUE(zeros.Couleurs.EstVide());
  EXPECT_TRUE(zeros.Nom.isEmpty());
}

// The services of an administered server that the console calls: what the
// caller gives arrives whole on the serving side, in the methods' order.
class TServicesServeurEssai : public TObjetInterfacable,
                              public IServiceASOptionsDynamiquesServeur,
                              public IServiceFournisseurJournalEvenements {
 public:
  // One object serves two contracts. Each is reached through its own description and its own
  // proxy, with this same implementation behind both.
  TServicesServeurEssai() : TObjetInterfacable(true) {}

  QString GetFluxXML() override { return u"<root/>"_qs; }
  void SetFluxXML(const QString& fluxXML, std::span<const QString> optionsASauvegarder,
                  std::span<const QString> fichiersOptionsASupprimer) override {
    // Adds three strings per call: the document, the options and the files. The spans are lent for
    // the call, so their content is joined into strings of its own. An empty span gives an empty
    // string, which keeps the count at three.
    appels << fluxXML << QStringList(optionsASauvegarder.begin(), optionsASauvegarder.end()).join(u'|')
           << QStringList(fichiersOptionsASupprimer.begin(), fichiersOptionsASupprimer.end()).join(u'|');
  }
  QString GetJournal(std::span<const QString> categories, int32_t indiceJournal) override {
    // The answer is built from the arguments alone, so comparing it checks the crossing in both
    // directions at once. Two categories and the index 7 give "SECURITE|HIST#7".
    return QStringList(categories.begin(), categories.end()).join(u'|') + u'#' + QString::number(indiceJournal);
  }
  QString GetExtractionJournal(std::span<const TypeChampDescripteur> descripteur) override {
    QStringList champs;
    for (const TypeChampDescripteur& c : descripteur) {
      // The number is placed first, then the three texts in one replacement, so a percent sign
      // followed by a digit inside a text is not taken for a place to fill. Seventeen significant
      // digits are enough to tell any two doubles apart, and the g format drops trailing zeros:
      // 45000.25 is written as it stands.
      champs << u"%1/%2/%3/%4"_qs.arg(c.Tag).arg(c.Identifiant, c.Valeur, QString::number(c.Date, 'g', 17));
    }
    return champs.join(u'|');
  }

  // Filled in the order of the arguments, so a swap of the two lists on the way would show.
  QStringList appels;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // Both contracts are listed, since the same object is asked for either of them.
    return RepondreInterfaces<IServiceASOptionsDynamiquesServeur, IServiceFournisseurJournalEvenements>(this, iid,
                                                                                                        objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST_F(ContratsGeneres, ServicesDUnServeurAdministre) {
  auto* implementation = Creer<TServicesServeurEssai>();
  // One reference is enough for the two halves of the test. The object stays alive until the end,
  // whichever of its interfaces is called.
  IPtr<IServiceASOptionsDynamiquesServeur> garde(implementation);

  IPtr<IInfoServiceInvocable> options = Description<IServiceASOptionsDynamiquesServeur>();
  EXPECT_EQ(options->GetMethode(3)->Nom(), u"GetFluxXML"_qs);
  EXPECT_EQ(options->GetMethode(4)->Nom(), u"SetFluxXML"_qs);
  IPtr<IServiceASOptionsDynamiquesServeur> s =
      Mandataire<IServiceASOptionsDynamiquesServeur>(Boucle(options.get(), implementation));
  EXPECT_EQ(s->GetFluxXML(), u"<root/>"_qs);
  const std::vector<QString> aSauvegarder = {u"Options Librairies"_qs, u"Options Tremline"_qs};
  // The braces give an empty span, which must arrive as an empty list. The accented letter checks
  // that text outside ASCII crosses unchanged.
  s->SetFluxXML(u"<root><optionsdyn nom=\"é\"/></root>"_qs, aSauvegarder, {});
  // Joining an empty list gives an empty string, and Qt holds an empty string equal to the null
  // one built by QString().
  EXPECT_EQ(implementation->appels, (QStringList{u"<root><optionsdyn nom=\"é\"/></root>"_qs,
                                                 u"Options Librairies|Options Tremline"_qs, QString()}));

  IPtr<IInfoServiceInvocable> journal = Description<IServiceFournisseurJournalEvenements>();
  EXPECT_EQ(journal->GetMethode(3)->Nom(), u"GetJournal"_qs);
  EXPECT_EQ(journal->GetMethode(4)->Nom(), u"GetExtractionJournal"_qs);
  IPtr<IServiceFournisseurJournalEvenements> j =
      Mandataire<IServiceFournisseurJournalEvenements>(Boucle(journal.get(), implementation));
  const std::vector<QString> categories = {u"SECURITE"_qs, u"HIST"_qs};
  EXPECT_EQ(j->GetJournal(categories, 7), u"SECURITE|HIST#7"_qs);
  // The second row covers the borders: a negative tag, an empty identifier and a zero date.
  // Written out by the service, it becomes "-2//c/0", where the doubled stroke marks the empty
  // text.
  const TypeTableauChampsDescripteur descripteur = {{1, u"a"_qs, u"b"_qs, 45000.25}, {-2, QString(), u"c"_qs, 0}};
  EXPECT_EQ(j->GetExtractionJournal(descripteur), u"1/a/b/45000.25|-2//c/0"_qs);
}

// The users of a served base: the policy and the first super-administrator
// cross the link whole, login and password only in their enciphered forms.
class TGestionUtilisateursEssai : public TObjetInterfacable, public IServiceASGestionUtilisateurs {
 public:
  TGestionUtilisateursEssai() : TObjetInterfacable(true) {}

  void RecupererOptionsGenerationMotDePasse(int32_t& tailleMin, TypeOptionsGenerationMotDePasse& options) override {
    // Both parameters are outputs: they are replaced without being read.
    tailleMin = 8;
    options = {TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre,
               TypeOptionGenerationMotDePasse::OGMDP_AvecControleIdentifiantDifferent};
  }
  void CreerPremierSuperAdministrateur(const QString& nomParam, const QString& prenomParam,
                                       const TypeLoginChiffre& loginParam,
                                       const TypeMotDePasseChiffre& motDePasseParam) override {
    // Kept exactly as received, still enciphered, so the test can compare the stored form and not
    // just the clear text.
    nom = nomParam;
    prenom = prenomParam;
    login = loginParam;
    motDePasse = motDePasseParam;
  }

  QString nom, prenom;
  TypeLoginChiffre login;
  TypeMotDePasseChiffre motDePasse;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceASGestionUtilisateurs>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST_F(ContratsGeneres, GestionDesUtilisateursDUneBase) {
  auto* implementation = Creer<TGestionUtilisateursEssai>();
  IPtr<IServiceASGestionUtilisateurs> garde(implementation);
  IPtr<IInfoServiceInvocable> description = Description<IServiceASGestionUtilisateurs>();
  // The root's three methods and the two of this contract. An assertion, because numbers 3 and 4
  // are used just below.
  ASSERT_EQ(description->GetNombreMethodes(), 5);
  EXPECT_EQ(description->GetMethode(3)->Nom(), u"RecupererOptionsGenerationMotDePasse"_qs);
  EXPECT_EQ(description->GetMethode(4)->Nom(), u"CreerPremierSuperAdministrateur"_qs);
  // The identifier is part of the contract between the two sides. It is written out here so that a
  // change to it does not go unnoticed.
  EXPECT_EQ(IServiceASGestionUtilisateurs::IID, TGUID::FromString(u"{44FFB2C3-5A04-4964-AE38-CD34CAE9872D}"_qs));
  IPtr<IServiceASGestionUtilisateurs> s =
      Mandataire<IServiceASGestionUtilisateurs>(Boucle(description.get(), implementation));

  // Starts at a value the service does not answer, so the 8 read afterwards must have come from
  // it.
  int32_t tailleMin = 0;
  TypeOptionsGenerationMotDePasse options;
  s->RecupererOptionsGenerationMotDePasse(tailleMin, options);
  EXPECT_EQ(tailleMin, 8);
  EXPECT_EQ(options,
            (TypeOptionsGenerationMotDePasse{TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre,
                                             TypeOptionGenerationMotDePasse::OGMDP_AvecControleIdentifiantDifferent}));

  const TypeLoginChiffre login = TypeLoginChiffre::Create(u"jdupont"_qs);
  const TypeMotDePasseChiffre motDePasse = TypeMotDePasseChiffre::Create(u"Secret-1"_qs);
  s->CreerPremierSuperAdministrateur(u"Dupont"_qs, u"Jean"_qs, login, motDePasse);
  EXPECT_EQ(implementation->nom, u"Dupont"_qs);
  EXPECT_EQ(implementation->prenom, u"Jean"_qs);
  // The enciphered form and its comparison mode are compared before the clear text. Together they
  // show that the value crossed as it was, without being deciphered and enciphered again on the
  // way.
  EXPECT_EQ(implementation->login.FValeurChiffree, login.FValeurChiffree);
  EXPECT_EQ(implementation->login.FModeComparaison, login.FModeComparaison);
  EXPECT_EQ(implementation->login.EnClair(), u"jdupont"_qs);
  EXPECT_EQ(implementation->motDePasse.FValeurChiffree, motDePasse.FValeurChiffree);
  EXPECT_EQ(implementation->motDePasse.EnClair(), u"Secret-1"_qs);
}

// The server's information on its clients: what each side gives arrives
// whole on the other, rows with their texts and version, in the methods' order.
class TInfosServeurEssai : public TObjetInterfacable, public IServiceInfosServeur {
 public:
  TInfosServeurEssai() : TObjetInterfacable(true) {}

  void GetInfosClientsConnectes(TypeFiltresAffSession filtresParam, bool& serveurModeExclusif,
                                TAffUtilisateurConnecteDynArray& tableau) override {
    // The filters are only recorded. The rows returned are the ones the test placed in lignes,
    // whatever was asked.
    filtres = filtresParam;
    serveurModeExclusif = true;
    tableau = lignes;
  }
  void DeconnecterClientConnecte(const TGUID& idSessionUtilisateur, TypeModeDeconnexionApplicatif mode) override {
    // The mode is written as its number, so the test sees the rank that arrived.
    appels << idSessionUtilisateur.ToString() + u' ' + QString::number(mode);
  }
  void DemanderInfosClients(const TypeSessionsClients& clientsSuspects) override {
    // One entry per suspect, in list order, added after the entries of earlier calls. An empty
    // list adds nothing.
    for (const TypeSessionClient& c : clientsSuspects) appels << c.IdSession.ToString() + u' ' + c.NomPoste;
  }
  void NombreClientsConnectes(int32_t& nbClients, int32_t& nbRelais) override {
    nbClients = 12;
    nbRelais = 3;
  }
  void GetModeExclusifServeur(bool& serveurModeExclusif) override { serveurModeExclusif = true; }
  // Present because the interface requires it. The test checks its name and its place among the
  // methods, and does not call it.
  void SetNotifInfosClients(INotifInfosClients*) override {}

  TAffUtilisateurConnecteDynArray lignes;
  TypeFiltresAffSession filtres;
  QStringList appels;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceInfosServeur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST_F(ContratsGeneres, ServiceDesInformationsDUnServeurSurSesClients) {
  auto* implementation = Creer<TInfosServeurEssai>();
  IPtr<IServiceInfosServeur> garde(implementation);
  IPtr<IInfoServiceInvocable> description = Description<IServiceInfosServeur>();
  const QStringList noms{u"GetInfosClientsConnectes"_qs, u"DeconnecterClientConnecte"_qs, u"DemanderInfosClients"_qs,
                         u"NombreClientsConnectes"_qs,   u"GetModeExclusifServeur"_qs,    u"SetNotifInfosClients"_qs};
  // Six names after the root's three, hence nine methods. Name i is looked up at 3 + i, so the
  // last one sits at number 8.
  ASSERT_EQ(description->GetNombreMethodes(), 3 + noms.size());
  for (int32_t i = 0; i < noms.size(); ++i) EXPECT_EQ(description->GetMethode(3 + i)->Nom(), noms[i]);
  // The filters and the disconnection mode take one byte each.
  EXPECT_EQ(description->GetMethode(3)->GetParametre(0)->Serialisateur()->Taille(), 1);
  // Parameters are numbered from 0, so 1 is the mode, which follows the session's identifier.
  EXPECT_EQ(description->GetMethode(4)->GetParametre(1)->Serialisateur()->Taille(), 1);
  EXPECT_EQ(IServiceInfosServeur::IID, TGUID::FromString(u"{515466C2-8F10-4456-A893-DC85B95C1558}"_qs));
  EXPECT_EQ(INotifInfosClients::IID, TGUID::FromString(u"{92081C60-C2B5-49D0-905F-819B45ED7DA6}"_qs));

  // Two rows on purpose: one with few fields set, where the others keep their initial values, and
  // one filled widely. A field read out of step in the first would disturb the second.
  TypeAffUtilisateurConnecte relais;
  relais.ConnexionDirecte = true;
  relais.IdSession = TGUID::FromString(u"{00000000-0000-4000-8000-000000000001}"_qs);
  relais.GenreClient = GAI_Relais;
  relais.Poste = u"RELAIS-1"_qs;
  TypeAffUtilisateurConnecte client;
  // Ties the client's row to the relay's session. The same identifier must be found in both rows
  // after the crossing.
  client.IdentifiantPasserelle = relais.IdSession;
  client.IdSession = TGUID::FromString(u"{00000000-0000-4000-8000-000000000002}"_qs);
  client.IdentUtilisateur = 42;
  client.GenreClient = GAI_Client;
  client.Statut = TypeStatutConnexion::AutoriseConsult;
  client.Produit = POV_VELMO;
  client.Poste = u"SALLE-B"_qs;
  client.StrIdentite = u"Hélène"_qs;
  client.StrBase = u"Lycée 2026"_qs;
  client.GenreBaseDemandee = TypeGenreBaseDemandee::GBD_BaseSnapshot;
  client.GenreUtilisateur = 2;
  client.HeureConnexion = 46000.5;
  client.ModeExclusifVerrouille = true;
  // A single column is filled. The comparison further down takes the whole table of texts, so the
  // columns left empty are checked with it.
  client.StrAffiche[TypeColonneUtilisateurConnecte::TCUC_Appli] = u"Client"_qs;
  client.GenreCumul = TypeGenreCumulUtilisateurConnecte::gcuc_mode;
  client.Version = TypeVersion{2026, 1, 4};
  // Placed directly in the implementation. The service copies these rows at the time of the call,
  // so they must be there before it.
  implementation->lignes = {relais, client};

  IPtr<IServiceInfosServeur> s = Mandataire<IServiceInfosServeur>(Boucle(description.get(), implementation));
  bool exclusif = false;
  TAffUtilisateurConnecteDynArray lues;
  s->GetInfosClientsConnectes({TypeFiltreAffSession::FAS_ClientHttp}, exclusif, lues);
  EXPECT_EQ(implementation->filtres, TypeFiltresAffSession{TypeFiltreAffSession::FAS_ClientHttp});
  EXPECT_TRUE(exclusif);
  // An assertion, because the two rows are read by index below.
  ASSERT_EQ(lues.size(), 2u);
  EXPECT_EQ(lues[0].Poste, u"RELAIS-1"_qs);
  EXPECT_EQ(lues[0].GenreClient, GAI_Relais);
  const TypeAffUtilisateurConnecte& l = lues[1];
  EXPECT_EQ(l.IdentifiantPasserelle, relais.IdSession);
  EXPECT_EQ(l.IdSession, client.IdSession);
  EXPECT_EQ(l.IdentUtilisateur, 42u);
  EXPECT_EQ(l.Statut, TypeStatutConnexion::AutoriseConsult);
  EXPECT_EQ(l.Produit, POV_VELMO);
  EXPECT_EQ(l.StrIdentite, u"Hélène"_qs);
  EXPECT_EQ(l.StrBase, u"Lycée 2026"_qs);
  EXPECT_EQ(l.GenreBaseDemandee, TypeGenreBaseDemandee::GBD_BaseSnapshot);
  EXPECT_EQ(l.GenreUtilisateur, 2);
  EXPECT_EQ(l.HeureConnexion, 46000.5);
  EXPECT_TRUE(l.ModeExclusifVerrouille);
  EXPECT_EQ(l.StrAffiche, client.StrAffiche);
  EXPECT_EQ(l.GenreCumul, TypeGenreCumulUtilisateurConnecte::gcuc_mode);
  EXPECT_EQ(l.Version, (TypeVersion{2026, 1, 4}));

  s->DeconnecterClientConnecte(client.IdSession, MDA_AdresseIpBlacklistee);
  s->DemanderInfosClients({{relais.IdSession, u"RELAIS-1"_qs}, {client.IdSession, u"SALLE-B"_qs}});
  // The first entry comes from the disconnection, whose mode has rank 6. The two others come from
  // the single request for information, in the order of its list.
  EXPECT_EQ(implementation->appels,
            (QStringList{client.IdSession.ToString() + u" 6"_qs, relais.IdSession.ToString() + u" RELAIS-1"_qs,
                         client.IdSession.ToString() + u" SALLE-B"_qs}));
  int32_t clients = 0;
  int32_t relaisConnectes = 0;
  s->NombreClientsConnectes(clients, relaisConnectes);
  EXPECT_EQ(clients, 12);
  EXPECT_EQ(relaisConnectes, 3);
  // The first call had already set it to true. Without this reset, the check below would pass even
  // if the method brought nothing back.
  exclusif = false;
  s->GetModeExclusifServeur(exclusif);
  EXPECT_TRUE(exclusif);

  // Read from the type's table alone, with no call involved: ranks 0 and 3 give their names, and a
  // value takes one byte.
  const TInfosType* statut = InfosTypeDe<TypeStatutContactServeur>();
  EXPECT_EQ(statut->NomValeur(0), u"scs_Inconnu"_qs);
  EXPECT_EQ(statut->NomValeur(3), u"scs_Erreur"_qs);
  EXPECT_EQ(statut->taille, 1);
}

// The security service of a data server: the settings and every list's
// entries go and come back whole, addresses as their words and host-bit
// count; the methods keep their numbers.
class TSecuriteServeurEssai : public TObjetInterfacable, public IServiceSecuriteServeurTCP {
 public:
  TSecuriteServeurEssai() : TObjetInterfacable(true) {}

  // A fixed answer, whatever the matching setter was given, since that setter keeps nothing.
  bool GetModePasDeBlackListage() override { return true; }
  bool GetModeBlackListageMachine() override { return false; }
  TypeTableauIPPosteConnecte GetListePostesConnectes() override { return postes; }
  TypeTableauDatesSaturation GetDatesSaturation() override { return TypeTableauDatesSaturation{{46000.25, 46001.5}}; }
  int32_t GetNiveauSecurite() override { return niveau; }
  // A single call gives back what four setters stored: the level, the two options, the application
  // restriction and the list of addresses. The test can thus write through one set of methods and
  // read through another.
  void GetParametres(int32_t& niveauSecurite, bool& filtrageDesApplications, bool& gererParInterdiction,
                     TypeParametreInterdictionApplication& interdictionApplication,
                     TypeTableauIPBlackListage& listeIPBlackListage) override {
    niveauSecurite = niveau;
    filtrageDesApplications = filtrage;
    gererParInterdiction = parInterdiction;
    interdictionApplication = interdiction;
    listeIPBlackListage = entrees;
  }
  // This setter and the next do nothing. Their names and numbers are checked, but the test does
  // not call them.
  void SetModePasDeBlackListage(bool) override {}
  void SetModeBlackListageMachine(bool) override {}
  void SetNiveauSecurite(int32_t niveauSecurite) override { niveau = niveauSecurite; }
  void SetOptionsSecurite(bool filtrageDesApplications, bool gererParInterdiction) override {
    filtrage = filtrageDesApplications;
    parInterdiction = gererParInterdiction;
  }
  void SetInterdictionApplication(const TypeParametreInterdictionApplication& interdictionApplication) override {
    interdiction = interdictionApplication;
  }
  void SetListeIPBlackListage(const TypeTableauIPBlackListage& listeIPBlackListage) override {
    entrees = listeIPBlackListage;
  }
  // Counts the call and leaves the stored entries in place.
  void EffacerBlackList() override { ++effacements; }

  int32_t niveau = 0;
  bool filtrage = false;
  bool parInterdiction = false;
  TypeParametreInterdictionApplication interdiction;
  TypeTableauIPBlackListage entrees;
  TypeTableauIPPosteConnecte postes;
  int32_t effacements = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceSecuriteServeurTCP>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST_F(ContratsGeneres, ServiceDeSecuriteDUnServeur) {
  auto* implementation = Creer<TSecuriteServeurEssai>();
  IPtr<IServiceSecuriteServeurTCP> garde(implementation);
  IPtr<IInfoServiceInvocable> description = Description<IServiceSecuriteServeurTCP>();
  const QStringList noms{
      u"GetModePasDeBlackListage"_qs, u"GetModeBlackListageMachine"_qs, u"GetListePostesConnectes"_qs,
      u"GetDatesSaturation"_qs,       u"GetNiveauSecurite"_qs,          u"GetParametres"_qs,
      u"SetModePasDeBlackListage"_qs, u"SetModeBlackListageMachine"_qs, u"SetNiveauSecurite"_qs,
      u"SetOptionsSecurite"_qs,       u"SetInterdictionApplication"_qs, u"SetListeIPBlackListage"_qs,
      u"EffacerBlackList"_qs};
  // Thirteen names after the root's three make sixteen methods, the last at number 15.
  ASSERT_EQ(description->GetNombreMethodes(), 3 + noms.size());
  for (int32_t i = 0; i < noms.size(); ++i) EXPECT_EQ(description->GetMethode(3 + i)->Nom(), noms[i]);
  EXPECT_EQ(IServiceSecuriteServeurTCP::IID, TGUID::FromString(u"{40F51CBA-5ED6-4DF6-8A5E-F9C779446FA2}"_qs));
  EXPECT_EQ(InfosTypeDe<TypeParametreSecuriteClientServeur>()->taille, 1);
  EXPECT_EQ(InfosTypeDe<TypeParametreSecuriteClientServeur>()->NomValeur(10),
            u"ParametreSecurite_AdresseClientEchangeData"_qs);

  IPtr<IServiceSecuriteServeurTCP> s =
      Mandataire<IServiceSecuriteServeurTCP>(Boucle(description.get(), implementation));
  // The two shapes of an entry: a block, given by one address and its prefix with an empty last
  // address, and a range from a first address to a last one. The second uses IPv6, so both
  // families cross in the same list.
  TypeIPBlackListage bloc{ParametreSecurite_AdressePrivilegiee, TypeAdresseIP::FromString(u"10.0.0.0/8"), {}};
  TypeIPBlackListage plage{ParametreSecurite_AdresseRelais, TypeAdresseIP::FromString(u"fe80::1"),
                           TypeAdresseIP::FromString(u"fe80::9")};
  s->SetListeIPBlackListage(TypeTableauIPBlackListage{{bloc, plage}});
  s->SetNiveauSecurite(4);
  s->SetOptionsSecurite(true, false);
  // 0x108 is 264, above what one byte holds. Cut to a byte it would come back as 8.
  s->SetInterdictionApplication(TypeParametreInterdictionApplication{0x108});
  ASSERT_EQ(implementation->entrees.size(), 2u);
  // One 32-bit word for an IPv4 address, with its first number in the highest byte: 10 shifted
  // left by 24 bits.
  EXPECT_EQ(implementation->entrees[0].IPDebut.Addr, (std::vector<uint32_t>{0x0A000000}));
  // What is kept is the number of host bits and not the prefix length as written: 32 - 8 = 24.
  EXPECT_EQ(implementation->entrees[0].IPDebut.Prefixe, 24);
  EXPECT_TRUE(implementation->entrees[0].IPFin.EstVide());

  // The three settings start with values other than those sent above, so each comparison below
  // needs a value that was really written by the call.
  int32_t niveau = 0;
  bool filtrage = false;
  bool parInterdiction = true;
  TypeParametreInterdictionApplication interdiction;
  TypeTableauIPBlackListage entrees;
  s->GetParametres(niveau, filtrage, parInterdiction, interdiction, entrees);
  EXPECT_EQ(niveau, 4);
  EXPECT_TRUE(filtrage);
  EXPECT_FALSE(parInterdiction);
  EXPECT_EQ(interdiction.FValeur, 0x108u);
  ASSERT_EQ(entrees.size(), 2u);
  EXPECT_EQ(entrees[0].Genre, ParametreSecurite_AdressePrivilegiee);
  // The way back from host bits to the usual notation: 32 - 24 gives the 8 written after the
  // stroke.
  EXPECT_EQ(entrees[0].IPDebut.EnChaine(), u"10.0.0.0/8"_qs);
  EXPECT_EQ(entrees[1].Genre, ParametreSecurite_AdresseRelais);
  EXPECT_EQ(entrees[1].IPDebut.Addr, plage.IPDebut.Addr);
  EXPECT_EQ(entrees[1].IPFin.EnChaine(), u"fe80::9"_qs);

  TypeIPPosteConnecte poste;
  poste.IP = TypeAdresseIP::FromString(u"192.168.1.20");
  poste.IdentifiantMachine = u"SALLE-B"_qs;
  poste.EnBlackListe = true;
  poste.NombreSuspension = 3;
  // The highest unsigned 32-bit value, and below it a negative number beyond 32 bits. Either would
  // change if it crossed with the wrong sign or width.
  poste.PointBlackList = 0xFFFFFFFF;
  poste.TickcountDernierEvenement = -5000000000;
  implementation->postes = {poste};
  const TypeTableauIPPosteConnecte postes = s->GetListePostesConnectes();
  ASSERT_EQ(postes.size(), 1u);
  EXPECT_EQ(postes[0].IP.EnChaine(), u"192.168.1.20"_qs);
  EXPECT_EQ(postes[0].IdentifiantMachine, u"SALLE-B"_qs);
  EXPECT_TRUE(postes[0].EnBlackListe);
  EXPECT_EQ(postes[0].NombreSuspension, 3u);
  EXPECT_EQ(postes[0].PointBlackList, 0xFFFFFFFFu);
  EXPECT_EQ(postes[0].TickcountDernierEvenement, -5000000000);
  EXPECT_EQ(s->GetDatesSaturation(), (TypeTableauDatesSaturation{{46000.25, 46001.5}}));
  EXPECT_TRUE(s->GetModePasDeBlackListage());
  // The level set earlier is still in force, this time read through its own getter.
  EXPECT_EQ(s->GetNiveauSecurite(), 4);
  s->EffacerBlackList();
  EXPECT_EQ(implementation->effacements, 1);
}

// An address whose host-bit count lies outside its family, or of neither
// family, is refused where a call reads it, on either side: the call fails
// with the stream's read error, and what the reader holds keeps no such
// address.
TEST_F(ContratsGeneres, AdressesIncoherentesRefuseesALaLecture) {
  struct Cas {
    const char* nom;
    std::vector<uint32_t> mots;
    // The number of host bits. Its range depends on the family: 0 to 32 for one word, 0 to 128 for
    // four.
    int32_t prefixe;
  };
  // One step past the upper limit of each family, one below zero, and the lowest integer. The last
  // case has three words, which is neither family. Its count of 0 would suit either one, so the
  // number of words alone is what must be refused.
  const std::vector<Cas> cas = {
      {"IPv4 33 bits d'hôte", {0x0A000000}, 33},
      {"IPv4 bits d'hôte négatifs", {0x0A000000}, -1},
      {"IPv4 plus bas entier", {0x0A000000}, std::numeric_limits<int32_t>::min()},
      {"IPv6 129 bits d'hôte", {0, 0, 0, 1}, 129},
      {"trois mots", {1, 2, 3}, 0},
  };
  auto* implementation = Creer<TSecuriteServeurEssai>();
  IPtr<IServiceSecuriteServeurTCP> garde(implementation);
  IPtr<IInfoServiceInvocable> description = Description<IServiceSecuriteServeurTCP>();
  IPtr<IServiceSecuriteServeurTCP> s =
      Mandataire<IServiceSecuriteServeurTCP>(Boucle(description.get(), implementation));
  // Fills the places that are not under test, so that a refusal can only be due to the faulty
  // address beside it.
  const TypeAdresseIP bonne = TypeAdresseIP::FromString(u"10.0.0.0/8");
  // True for an empty list as well. A caller's list that the failed call never filled therefore
  // passes this check.
  const auto coherentes = [](const TypeTableauIPBlackListage& entrees) {
    return std::all_of(entrees.begin(), entrees.end(),
                       [](const TypeIPBlackListage& e) { return e.IPDebut.EstCoherente() && e.IPFin.EstCoherente(); });
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeAdresseIP mauvaise;
    mauvaise.Addr = c.mots;
    mauvaise.Prefixe = c.prefixe;
    // A valid entry to put before or after the faulty one. In the first list the fault is in the
    // last address of the second entry, after good values have been read. In the second list it is
    // in the very first address.
    const TypeIPBlackListage bloc{ParametreSecurite_AdresseControlee, bonne, {}};

    // The server's answers: an entry's first or last address, a workstation's.
    for (const TypeTableauIPBlackListage& envoyees :
         {TypeTableauIPBlackListage{bloc, {ParametreSecurite_AdresseRelais, bonne, mauvaise}},
          TypeTableauIPBlackListage{{ParametreSecurite_AdresseInterdite, mauvaise, {}}, bloc}}) {
      // Written straight into the implementation, because sending the list through the service
      // would have it refused on the way in.
      implementation->entrees = envoyees;
      int32_t niveau = 0;
      bool filtrage = false;
      bool parInterdiction = false;
      TypeParametreInterdictionApplication interdiction;
      // A new list for each answer, so what it holds after the failure comes from that reading
      // alone.
      TypeTableauIPBlackListage entrees;
      test::AttendreErreur<EReadError>(
          [&] { s->GetParametres(niveau, filtrage, parInterdiction, interdiction, entrees); },
          u"Erreur de lecture du flux"_qs);
      // It need not be empty after the failure. What matters is that whatever was left in it is
      // coherent.
      EXPECT_TRUE(coherentes(entrees));
    }
    TypeIPPosteConnecte poste;
    poste.IP = mauvaise;
    implementation->postes = {poste};
    test::AttendreErreur<EReadError>([&] { s->GetListePostesConnectes(); }, u"Erreur de lecture du flux"_qs);

    // The console's: the serving side refuses it before the method runs.
    implementation->entrees.clear();
    const TypeTableauIPBlackListage envoyees{bloc, {ParametreSecurite_AdresseServeur, mauvaise, {}}};
    // The error is raised while the request is read, crosses through Boucle as bytes, and is
    // compared here by its message.
    EXPECT_EQ(test::MessageDe([&] { s->SetListeIPBlackListage(envoyees); }), u"Erreur de lecture du flux"_qs);
    EXPECT_TRUE(implementation->entrees.empty());
  }
}

// The mail profiles of a server: a profile crosses whole, enciphered values
// with their modes, OAuth settings and flags, in both directions.
class TProfilsMessagerieEssai : public TObjetInterfacable, public IServiceProfilsMessagerie {
 public:
  TProfilsMessagerieEssai() : TObjetInterfacable(true) {}
  TArrayProfilMessagerie RecupererListe() override { return profils; }
  // Appended at the end, with no search for a profile that already has the same identifier.
  void AjouterProfil(const TypeProfilMessagerie& profil) override { profils.push_back(profil); }
  void ModifierProfil(const QString& identifiantParam, const TypeProfilMessagerie& profil) override {
    identifiant = identifiantParam;
    // The identifier is recorded but not used to find the profile: the first one is replaced. On
    // an empty list, at throws std::out_of_range.
    profils.at(0) = profil;
  }
  // Records the identifier and leaves the list of profiles as it is.
  void SupprimerProfil(const QString& identifiantParam) override { identifiant = identifiantParam; }

  TArrayProfilMessagerie profils;
  QString identifiant;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceProfilsMessagerie>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST_F(ContratsGeneres, ServicesDeMessagerieDUnServeur) {
  // Only the description of this service is examined, so it has no implementation here.
  const IPtr<IInfoServiceInvocable> smtp = Description<IServiceConfigurationSMTPServeur>();
  EXPECT_EQ(IServiceConfigurationSMTPServeur::IID, TGUID::FromString(u"{5400FB27-6D37-4465-AAFE-06A16B6F376A}"_qs));
  EXPECT_EQ(IServiceProfilsMessagerie::IID, TGUID::FromString(u"{1330864F-3299-43DA-BD1D-46D3CA183B87}"_qs));
  EXPECT_EQ(ICallbackEMail::IID, TGUID::FromString(u"{149053CA-C0B6-4DBD-970D-5B08CA2F3704}"_qs));
  // The slot order is the wire's.
  const QStringList operations = {u"SetConfiguration"_qs,
                                  u"GetConfiguration"_qs,
                                  u"SetEnvoiServeurPossible"_qs,
                                  u"GetEnvoiServeurPossible"_qs,
                                  u"SetEnvoiServeurParApi"_qs,
                                  u"GetActivationEnvoiNotifications"_qs,
                                  u"SetActivationEnvoiNotifications"_qs,
                                  u"GetInfosEnvoiMailServeur"_qs,
                                  u"SetNomExpediteurEnvoiMailServeur"_qs,
                                  u"SetAdresseExpediteurApiEnvoiMailServeur"_qs,
                                  u"SetAdresseExpediteurSmtpEnvoiMailServeur"_qs,
                                  u"SetListeDomainesAutorises"_qs,
                                  u"SetDesactivationProtectionDomainesNonAutorises"_qs,
                                  u"Tester"_qs,
                                  u"GetAdressesIncorrectes"_qs,
                                  u"SetEmplacementArchivesBEE"_qs,
                                  u"GetEmplacementArchivesBEE"_qs,
                                  u"SetEmplacementMonofichierPrecedent"_qs,
                                  u"GetEmplacementMonofichierPrecedent"_qs,
                                  u"LaBEEEstVide"_qs,
                                  u"InitialiserBEE"_qs};
  // Twenty-one names after the root's three, hence twenty-four methods.
  ASSERT_EQ(smtp->GetNombreMethodes(), 3 + operations.size());
  // The index printed on a failure is the position in the list of names. The method's number is
  // that index plus 3.
  for (int i = 0; i < operations.size(); ++i) EXPECT_EQ(smtp->GetMethode(3 + i)->Nom(), operations[i]) << i;
  const IPtr<IInfoServiceInvocable> profils = Description<IServiceProfilsMessagerie>();
  ASSERT_EQ(profils->GetNombreMethodes(), 3 + 4);
  // The third method of the contract itself: 3 + 2.
  EXPECT_EQ(profils->GetMethode(5)->Nom(), u"ModifierProfil"_qs);

  auto* implementation = Creer<TProfilsMessagerieEssai>();
  IPtr<IServiceProfilsMessagerie> garde(implementation);
  const IPtr<IServiceProfilsMessagerie> s =
      Mandataire<IServiceProfilsMessagerie>(Boucle(profils.get(), implementation));
  TypeProfilMessagerie profil{u"7"_qs, u"Établissement"_qs, ConfigSmtpParDefaut()};
  // A reference into the profile, not a copy. The settings made through c are therefore part of
  // what is sent, and c can be compared with what arrives.
  TypeConfigSmtp& c = profil.ConfigSmtp;
  c.NomServeur = u"smtp.lycee.fr"_qs;
  c.PortTcpServeur = 465;
  c.AvecAuthentification = true;
  c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  c.Identifiant = TypeLoginChiffre::Create(u"VS"_qs);
  c.ConfigOAuth.Scenario = TypeScenarioOAuth::soaDeviceGrant;
  c.ConfigOAuth.IdClient = TypeLoginChiffre::Create(u"client"_qs);
  c.ConfigOAuth.PointTermJeton = u"https://t"_qs;
  c.ConfigOAuth.PointTermPeripherique = u"https://d"_qs;
  c.ConfigOAuth.Etendue = u"smtp"_qs;
  c.ConfigOAuth.AvecJetons = true;
  c.ConfigOAuth.JetonAcces = TypeMotDePasseChiffre::Create(u"acces"_qs);
  // This is 1099511627776, well outside 32 bits, so a narrowed field would not bring it back.
  c.ConfigOAuth.ExpirationJetonAcces = int64_t{1} << 40;
  c.TLSImplicite = true;
  c.TimeOut = 30000;
  c.Confirmes = true;
  // Done before the sending, so that the record compared below is exactly the one that left.
  InitialiserValeursChiffrees(c);
  s->AjouterProfil(profil);
  ASSERT_EQ(implementation->profils.size(), 1u);
  const TypeProfilMessagerie& recu = implementation->profils[0];
  EXPECT_EQ(recu.Identifiant, u"7"_qs);
  EXPECT_EQ(recu.Nom, u"Établissement"_qs);
  EXPECT_TRUE(Equals(recu.ConfigSmtp, c));
  EXPECT_EQ(recu.ConfigSmtp.Confirmes, true);
  // Compared on their own besides Equals, so the test does not depend on which fields that
  // function takes into account.
  EXPECT_EQ(recu.ConfigSmtp.Identifiant.FValeurChiffree, c.Identifiant.FValeurChiffree);
  EXPECT_EQ(recu.ConfigSmtp.Identifiant.FModeComparaison, c.Identifiant.FModeComparaison);
  EXPECT_EQ(recu.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces, int64_t{1} << 40);
  EXPECT_FALSE(ParametresIncomplets(recu.ConfigSmtp));

  profil.Nom = u"Autre"_qs;
  profil.ConfigSmtp.SansChiffrement = true;
  // The service assigns over the very element that recu refers to. The checks made through recu
  // must therefore stay above this line, or they would read the modified profile.
  s->ModifierProfil(u"7"_qs, profil);
  EXPECT_EQ(implementation->identifiant, u"7"_qs);
  const TArrayProfilMessagerie liste = s->RecupererListe();
  // Still one profile: the modification replaced the first and added none.
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].Nom, u"Autre"_qs);
  EXPECT_TRUE(liste[0].ConfigSmtp.SansChiffrement);
  EXPECT_TRUE(Equals(liste[0].ConfigSmtp, profil.ConfigSmtp));
}

}  // namespace
}  // namespace orvane
