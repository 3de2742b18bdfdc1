// A base information for the support mail's tests: its answers set by the
// test, the copies asked noted.
#pragma once

#include "assistance/piece_jointe_courrier_assistance.h"
#include "foundation/base/objet_interfacable.h"

#include <QByteArray>
#include <QStringList>

namespace orvane::test {

// The base "Base lycee 2024.velmo" in service at version 2025.1.0.3; a copy
// gives four bytes.
class TInfoBaseEssai : public TObjetInterfacable, public IInfoBasePourEnvoiAssistance {
 public:
  TInfoBaseEssai() : TObjetInterfacable(true) {}
  bool EstBaseEnService() override { return enService; }
  QString GetNomBase() override { return nomBase; }
  TypeVersion GetVersionBase() override { return version; }
  QString NomEtablissementBase() override { return u"Lycée « Jean Moulin »"_qs; }
  QString RneEtablissementBase() override { return u"0690001A"_qs; }
  QString TexteTypeDeVersion() override { return u"Réseau"_qs; }
  QString NumeroClientBase() override { return u"C-42"_qs; }
  bool EstHebergee() override { return true; }
  bool CopieBaseEnMemoire(int32_t nbJours, const QString&, QByteArray& octetsParam) override {
    copies << u"memoire %1"_qs.arg(nbJours);
    octetsParam = octets;
    return reussite;
  }
  bool CopieBaseFichier(int32_t nbJours, const QString& nomBaseParam, const QString&, bool avecJournal,
                        QByteArray& octetsParam) override {
    copies << u"fichier %1 %2%3"_qs.arg(nbJours).arg(nomBaseParam, avecJournal ? u" journal"_qs : QString());
    octetsParam = octets;
    return reussite;
  }
  void ParametresRechercheBase(QString& extension, QString& emplacementParDefaut, QString& filtre) override {
    extension = u".velmo"_qs;
    emplacementParDefaut = u"/bases"_qs;
    filtre = u"Bases Velmo|*.velmo"_qs;
  }

  bool enService = true;
  QString nomBase = u"C:\\Bases\\Base lycee 2024.velmo"_qs;
  TypeVersion version{2025, 1, 0, 3};
  QByteArray octets = "PK\x03\x04";
  bool reussite = true;
  QStringList copies;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInfoBasePourEnvoiAssistance>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
