// The options and journal services of an administered server as the tests
// serve them: the options service answers a scripted text and records what
// it receives; the journal service answers scripted journals (journal k
// holding the events "k.0" to "k.(n-1)", chained by "JOURNALSUIVANT") and
// records the calls; the publication service keeps its settings and its
// in-service flag, refuses every setter while in service and raises the
// refusals scripted for putting the base into and out of service.
//
//   auto* options = Creer<test::TServiceOptionsDynamiquesEssai>();
//   options->flux = u"<root/>"_qs;
//   proxies.AjouterProxy(Creer<test::TProxyServiceLocalEssai>(IServiceASOptionsDynamiquesServeur::IID, options));
#pragma once

#include "contrats/journal_evenements_serveur_contrat.h"
#include "contrats/options_dynamiques_serveur_contrat.h"
#include "contrats/publication_serveur_contrat.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "testing/journal_evenements_essai.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace orvane::test {

class TServiceOptionsDynamiquesEssai : public TObjetInterfacable, public IServiceASOptionsDynamiquesServeur {
 public:
  TServiceOptionsDynamiquesEssai() : TObjetInterfacable(true) {}

  QString GetFluxXML() override {
    ++lectures;
    if (enPanne) throw Exception(u"appel en échec"_qs);
    return flux;
  }
  void SetFluxXML(const QString& AFluxXML, std::span<const QString> AOptionsASauvegarder,
                  std::span<const QString> AFichiersOptionsASupprimer) override {
    ++envois;
    recu = AFluxXML;
    aSauvegarder = QStringList(AOptionsASauvegarder.begin(), AOptionsASauvegarder.end());
    aSupprimer = QStringList(AFichiersOptionsASupprimer.begin(), AFichiersOptionsASupprimer.end());
  }

  QString flux;
  bool enPanne = false;
  int lectures = 0;
  int envois = 0;
  QString recu;
  QStringList aSauvegarder;
  QStringList aSupprimer;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceASOptionsDynamiquesServeur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

class TServiceJournalEvenementsEssai : public TObjetInterfacable, public IServiceFournisseurJournalEvenements {
 public:
  struct Journal {
    int32_t evenements;
    bool suivant;
  };

  TServiceJournalEvenementsEssai() : TObjetInterfacable(true) {}

  // The scripted text when one is set, else the scripted journal (empty
  // beyond the last one).
  QString GetJournal(std::span<const QString> ACategories, int32_t AIndiceJournal) override {
    appels << u"GetJournal(%1, %2)"_qs.arg(QStringList(ACategories.begin(), ACategories.end()).join(u','))
                  .arg(AIndiceJournal);
    if (!texte.isNull()) return texte;
    if (AIndiceJournal < 0 || AIndiceJournal >= static_cast<int32_t>(journaux.size())) return QString();
    const Journal& j = journaux[static_cast<size_t>(AIndiceJournal)];
    return TexteJournal(AIndiceJournal, j.evenements, j.suivant);
  }
  QString GetExtractionJournal(std::span<const TypeChampDescripteur> ADescripteur) override {
    QStringList champs;
    for (const TypeChampDescripteur& c : ADescripteur) champs << u"%1:%2:%3"_qs.arg(c.Tag).arg(c.Identifiant, c.Valeur);
    appels << u"GetExtractionJournal(%1)"_qs.arg(champs.join(u','));
    return texte;
  }

  std::vector<Journal> journaux;
  QString texte;
  QStringList appels;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceFournisseurJournalEvenements>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The text of a setter refused while the base is in service.
inline constexpr char16_t kRefusPublicationEnService[] =
    u"Les paramètres de publication ne peuvent pas être modifiés pendant la mise en service.";
// The text of a multicast group that is not an IPv4 address.
inline constexpr char16_t kRefusGroupeMulticast[] = u"Groupe multicast refusé par le serveur : %1";

// The publication service: each call is recorded as one JSON object (its
// method and arguments) in appels and handed to surAppel. Putting into and
// out of service first raises the next refusal of its sequence, when one is
// left; otherwise it changes the in-service flag. The multicast group is
// kept as the console validates it, every part decimal.
class TServicePublicationEssai : public TObjetInterfacable, public IServiceASPublicationServeur {
 public:
  TServicePublicationEssai();

  // What InitialiserParametres restores.
  static TypeParametresPublication ParametresParDefaut();

  TypeParametresPublication GetParametresPublication() override;
  void SetActiverUDP(bool AActiver) override;
  void SetPortUDP(uint16_t APortUDP) override;
  void SetAdresseGroupeMulticastIPV4(const QString& AAdresse) override;
  void SetPortTCP(uint16_t APortTCP) override;
  void SetAdresseEcoute(const QString& AAdresseEcoute) override;
  void Reserve6() override;
  void InitialiserParametres() override;
  void MettreEnService(const TypeContexteActivation& AContexte) override;
  void ArreterMiseEnService(const TypeContexteDesactivation& AContexte) override;
  TypeInfosEtatServeur GetInfosEtatServeur() override;
  void Reserve11() override;

  TypeParametresPublication parametres;
  bool actif = false;
  std::deque<std::unique_ptr<EExceptionSerialisable>> refusMiseEnService;
  std::deque<std::unique_ptr<EExceptionSerialisable>> refusArret;
  std::vector<QJsonObject> appels;
  std::function<void(const QJsonObject&)> surAppel;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceASPublicationServeur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Noter(const QJsonObject& appel);
  // Raises while the base is in service.
  void VerifierModifiable();
  // Raises the next refusal of the sequence, when one is left, the call
  // recorded with it.
  void Refuser(std::deque<std::unique_ptr<EExceptionSerialisable>>& refus, QJsonObject& appel);
};

}  // namespace orvane::test
