/*
 * Exercises a list of service proxies keyed by interface GUID, and the bytes a proxy writes for
 * itself. Proxies are registered, then found by GUID, by a mask of client types or by interface,
 * and finally used to invoke a local object with serialised parameters. Each test shares one
 * journal, by pointer, with the helper objects it creates, so the order of its entries is the
 * order of the calls. The journal is declared first because those objects keep the plain pointer.
 */
#include "communication/services/liste_proxies_services_invocables.h"

#include "communication/tests/proxies_essai.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "testing/abonnes_essai.h"
#include "testing/contrats/abonnes_essai_contrat.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringList>

#include <set>
#include <string>

namespace orvane {
namespace {

using TProxyA = test::TProxyEssai<IEssaiAbonneA>;
using TProxyB = test::TProxyEssai<IEssaiAbonneB>;

TEST(ListeProxiesServicesInvocables, EnregistrementRemplacementEtRetrait) {
  QStringList journal;
  TListeProxiesServicesInvocables liste;
  EXPECT_FALSE(liste.ProxyRecense(IEssaiAbonneA::IID));
  // An unknown GUID raises instead of returning null, and the message carries the GUID in braces.
  // ADD_FAILURE is reached only if nothing was thrown.
  try {
    liste.GetProxy(IEssaiAbonneA::IID);
    ADD_FAILURE() << "no exception";
  } catch (const EProxyNonRecense_GraveNePasIgnorer& e) {
    EXPECT_EQ(e.Message(), u"Service non recensé {5B0E2F3C-8D41-4A7E-9C16-2F7A8E3D4B01}"_qs);
  }
  const IPtr<IProxyServiceInvocable> premier(Creer<TProxyA>(u"1"_qs, &journal));
  const IPtr<IProxyServiceInvocable> second(Creer<TProxyA>(u"2"_qs, &journal));
  liste.AjouterProxy(premier.get());
  // Same GUID as the first proxy: the later registration replaces the earlier one instead of being
  // refused.
  liste.AjouterProxy(second.get());
  EXPECT_EQ(liste.GetProxy(IEssaiAbonneA::IID), second);
  // Setting null removes the entry, so the GUID counts as unregistered again.
  liste.SetProxy(IEssaiAbonneA::IID, nullptr);
  EXPECT_FALSE(liste.ProxyRecense(IEssaiAbonneA::IID));
}

TEST(ListeProxiesServicesInvocables, TableauParTypesDeClients) {
  QStringList journal;
  TListeProxiesServicesInvocables liste;
  liste.AjouterProxy(Creer<TProxyA>(u"a"_qs, &journal, 1));
  liste.AjouterProxy(Creer<TProxyB>(u"b"_qs, &journal, -1));
  struct Cas {
    int32_t type;
    std::set<TGUID> attendus;
  };
  // Selection is a bitwise AND of the type and the proxy's mask. Type 2 misses mask 1 (1 & 2 = 0)
  // but meets -1, which has every bit set; 0x80000000 meets only the sign bit of -1; type 0 shares
  // no bit with either mask.
  for (const Cas& cas :
       {Cas{0, {}}, Cas{1, {IEssaiAbonneA::IID, IEssaiAbonneB::IID}}, Cas{2, {IEssaiAbonneB::IID}},
        Cas{int32_t(0x80000000u), {IEssaiAbonneB::IID}}, Cas{-1, {IEssaiAbonneA::IID, IEssaiAbonneB::IID}}}) {
    // A set makes the comparison independent of the order in which the list returns its proxies.
    std::set<TGUID> obtenus;
    for (const auto& proxy : liste.TableauProxies(cas.type)) obtenus.insert(proxy->GetGuidService());
    EXPECT_EQ(obtenus, cas.attendus) << cas.type;
  }
}

TEST(ListeProxiesServicesInvocables, ServiceParGuid) {
  QStringList journal;
  TListeProxiesServicesInvocables liste;
  IPtr<IEssaiAbonneA> service;
  EXPECT_FALSE(liste.TryGetService(service));  // absent: false, no exception

  // A proxy of the peer's service answers the interface itself.
  auto* distant = Creer<TProxyA>(u"distant"_qs, &journal);
  // The test keeps only a plain pointer to this proxy and uses it again below, so it relies on the
  // list to hold the proxy.
  liste.AjouterProxy(distant);
  ASSERT_TRUE(liste.TryGetService(service));
  service->Signaler(1);
  EXPECT_EQ(journal, QStringList{u"distant:1"_qs});

  // A local service: its object answers.
  const IPtr<IEssaiAbonneA> local = test::AbonneEssai<IEssaiAbonneA>(u"local"_qs, &journal);
  distant->SetObjetService(local.get());
  EXPECT_EQ(liste.GetService<IEssaiAbonneA>(), local);

  // An object that does not answer the interface of its GUID.
  distant->SetObjetService(Creer<TObjetInterfacable>(true));
  // Here service still holds the answer of the earlier successful call, so the next check proves
  // that a failed attempt empties it.
  EXPECT_FALSE(liste.TryGetService(service));
  EXPECT_FALSE(service);
  EXPECT_THROW(liste.GetService<IEssaiAbonneA>(), EProxyNonRecense_GraveNePasIgnorer);
}

// A transaction and its manager that write what they do in a journal.
class TTransactionEssai : public TObjetInterfacable, public ITransactionBackendServices {
 public:
  explicit TTransactionEssai(QStringList* journal) : TObjetInterfacable(true), journal_(journal) {}
  void Debuter(QStringList*) override { journal_->append(u"debut"_qs); }
  void Terminer() override { journal_->append(u"fin"_qs); }

 protected:
  // The added interface is tried first, then the base class answers for the rest. Without this
  // override the object could not be queried for ITransactionBackendServices.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ITransactionBackendServices>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* journal_;
};

class TGestionDonneesAnnexesEssai : public TObjetInterfacable, public IGestionDonneesAnnexes {
 public:
  explicit TGestionDonneesAnnexesEssai(QStringList* journal) : TObjetInterfacable(true), journal_(journal) {}
  void EcrireDonneesAnnexes(IFormatter*, int32_t) override {}
  // Reads one 32-bit integer: a short read fails.
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* formateur, int32_t) override {
    // The integer is read before append runs, so a failed read leaves no "lu" entry in the
    // journal.
    journal_->append(u"lu "_qs + QString::number(formateur->LireInteger()));
    return IPtr<ITransactionBackendServices>(Creer<TTransactionEssai>(journal_));
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionDonneesAnnexes>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* journal_;
};

struct CasInvocation {
  // Becomes the suffix of the test name, so it must be unique in the table and use characters that
  // GoogleTest accepts.
  const char* nom;
  bool avecGestion;
  int32_t autorisations;
  QByteArray annexes;
  int32_t valeur;  // 0: the call raises
  const char* attendu;
  bool exception;
};

class InvocationService : public ::testing::TestWithParam<CasInvocation> {};

TEST_P(InvocationService, DonneesAnnexesEtIssue) {
  const CasInvocation& cas = GetParam();
  QStringList journal;
  TListeProxiesServicesInvocables liste;
  auto* proxy = Creer<TProxyA>(u"p"_qs, &journal);
  liste.AjouterProxy(proxy);
  auto* abonne = Creer<test::TAbonneEssai<IEssaiAbonneA>>(u"service"_qs, &journal);
  // The value 0 makes the service fail after it has been reached, which separates that failure
  // from one raised while reading the annex data.
  abonne->action = [](int32_t v) {
    if (v == 0) throw Exception(u"échec"_qs);
  };
  proxy->SetObjetService(static_cast<IEssaiAbonneA*>(abonne));
  const IPtr<IGestionDonneesAnnexes> gestion(Creer<TGestionDonneesAnnexesEssai>(&journal));
  bool levee = false;
  try {
    // The result is compared only when the call returns; when it raises, the flag set in the
    // handler is what the test checks.
    EXPECT_EQ(liste.InvoquerService(IEssaiAbonneA::IID, 3, test::ParametresSignaler(cas.valeur), cas.annexes,
                                    cas.avecGestion ? gestion.get() : nullptr, nullptr, cas.autorisations),
              QByteArrayLiteral("fait"));
  } catch (const Exception&) {
    levee = true;
  }
  EXPECT_EQ(journal.join(u", "_qs), QString::fromUtf8(cas.attendu));
  EXPECT_EQ(levee, cas.exception);
}

// The explicit length is needed: without it the array would stop at the first zero byte and hold
// one byte instead of four. Read as little-endian, they give 42.
const QByteArray Annexes42("\x2a\0\0\0", 4);

// With a manager, the annex data is read, the transaction opened, the service called and the
// transaction closed, even if the service raises. Without a manager, or with bit 0x8000, the
// service is called alone. Truncated annex data fails before the transaction and the service,
// hence the empty journal.
INSTANTIATE_TEST_SUITE_P(
    Table, InvocationService,
    ::testing::Values(CasInvocation{"SansGestion", false, 0, Annexes42, 5, "service:5", false},
                      CasInvocation{"AvecGestion", true, 0, Annexes42, 5, "lu 42, debut, service:5, fin", false},
                      CasInvocation{"Bit8000", true, 0x8000, Annexes42, 5, "service:5", false},
                      CasInvocation{"EchecDuService", true, 0, Annexes42, 0, "lu 42, debut, service:0, fin", true},
                      CasInvocation{"AnnexesTronquees", true, 0, QByteArray("\x2a", 1), 5, "", true}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(ListeProxiesServicesInvocables, ServiceDuPairOuAbsentRenvoieUneException) {
  QStringList journal;
  TListeProxiesServicesInvocables liste;
  liste.AjouterProxy(Creer<TProxyA>(u"distant"_qs, &journal));
  // The first GUID has a proxy but no local object, the second has no proxy. Both raise the same
  // exception, and the empty journal shows that the registered proxy was not called instead.
  for (const TGUID& guid : {IEssaiAbonneA::IID, IEssaiAbonneB::IID})
    EXPECT_THROW(liste.InvoquerService(guid, 3, test::ParametresSignaler(1), {}, nullptr, nullptr, 0),
                 EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_TRUE(journal.isEmpty());
}

TEST(ProxyServiceInvocable, EcritLeGuidPuisAsynchronePossibleSansLesTypesDeClients) {
  QStringList journal;
  auto* proxy = Creer<TProxyA>(u"p"_qs, &journal, 6);
  const IPtr<IProxyServiceInvocable> garde(proxy);
  QByteArray octets;
  {
    // The inner block releases the formatter and then the buffer before the bytes are examined.
    QBuffer flux(&octets);
    flux.open(QIODevice::WriteOnly);
    const IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
    proxy->Serialiser(f.get(), nullptr);
  }
  // 16 bytes of GUID plus one for the asynchronous flag; the client types 6 take no space.
  ASSERT_EQ(octets.size(), 17);
  EXPECT_EQ(TGUID::FromBytes(octets.left(16)), IEssaiAbonneA::IID);
  EXPECT_EQ(octets.at(16), 1);

  // Built with client types 6 because the stream does not carry them: the last check shows that
  // reading leaves the constructor's value in place.
  auto* relu = Creer<TProxyA>(u"r"_qs, &journal, 6);
  const IPtr<IProxyServiceInvocable> gardeRelu(relu);
  QBuffer flux(&octets);
  flux.open(QIODevice::ReadOnly);
  const IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
  relu->Deserialiser(f.get(), nullptr);
  EXPECT_EQ(relu->GetGuidService(), IEssaiAbonneA::IID);
  EXPECT_TRUE(relu->GetAsynchronePossible());
  EXPECT_EQ(relu->GetTypesDeClients(), 6);
}

}  // namespace
}  // namespace orvane
