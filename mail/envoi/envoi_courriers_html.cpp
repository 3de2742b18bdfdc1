#include "mail/envoi/envoi_courriers_html.h"

#include "foundation/base/exceptions.h"
#include "foundation/network/poste_reseau.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace orvane {

namespace {

IPtr<IResultat> Erreur(const QString& AMessage) { return IPtr<IResultat>(Creer<TErreur>(AMessage)); }

}  // namespace

TEnvoiCourriersHtml::TEnvoiCourriersHtml(const QString& ANomGeneriqueProduit, const QString& ANomProduitEtVersion,
                                         bool AInhiberCopieCourrier)
    : FPartieVariable(QDateTime::currentDateTime().toString(u"yyyyMMddHHmmsszzz"_qs)),
      FPartieAleatoire(QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0')),
      FNomMailer(ANomProduitEtVersion.isEmpty() ? ANomGeneriqueProduit : ANomProduitEtVersion),
      FSuffixeMessageId(SuffixeMessageId(ANomGeneriqueProduit, NomDnsCompletPoste())),
      FInhiberCopieCourrier(AInhiberCopieCourrier) {}

TEnvoiCourriersHtml::~TEnvoiCourriersHtml() = default;

QString TEnvoiCourriersHtml::SuffixeMessageId(const QString& ANomGeneriqueProduit, const QString& ANomMachine) {
  QString suffixe = u'.' + QString(ANomGeneriqueProduit).replace(u' ', u'_') + u'@' + ANomMachine;
  for (QChar& c : suffixe)
    if (c.unicode() > 127) c = u'?';
  return suffixe;
}

QString TEnvoiCourriersHtml::Separateur(size_t APosition) const {
  return u"NouvelleSection"_qs + FPartieVariable + QString::number(APosition);
}

void TEnvoiCourriersHtml::Ajouter(std::unique_ptr<TCourrierHtml> ACourrier) {
  ACourrier->SetNomMailer(FNomMailer);
  ACourrier->SetIdentifiant(FPartieVariable + QString::number(FCourriers.size()) + u'.' + FPartieAleatoire +
                            FSuffixeMessageId);
  FCourriers.push_back(std::move(ACourrier));
}

IPtr<IResultat> TEnvoiCourriersHtml::EnvoyerTout(const TypeParametresEmail& AParametres, bool APourTest,
                                                 TCustomTraceur* ATraceur, bool APrioritaire,
                                                 ICallbackEMail* ACallback) {
  if (FMethodeEnvoiEMail) throw Exception(SErreurInterneReentrance.Charger());
  try {
    if (AParametres.ParametresIncomplets()) return Erreur(SParametresEnvoiEmailsIncomplets.Charger());
  } catch (const Exception& e) {
    return Erreur(e.Message());
  }
  FMethodeEnvoiEMail = AParametres.MethodeEnvoiEMail;
  const IPtr<IConvertisseurEMail> convertisseur = AParametres.ConvertisseurEMail;
  const IPtr<IProtectionEnvoi> protection = AParametres.ProtectionEnvoi;
  if (FCourriers.empty() && !APourTest) return Erreur(SAucunCourrierAEnvoyer.Charger());

  if (protection) {
    protection->SetCourriers(&FCourriers);
    bool autorise = false;
    try {
      autorise = protection->AutoriserEnvoi();
    } catch (...) {
      protection->SetCourriers(nullptr);
      throw;
    }
    protection->SetCourriers(nullptr);
    if (!autorise) return Erreur(SEnvoiHorsDomainesAnnule.Charger());
  }

  const TypeNomEtAdresseEMail expediteur = FMethodeEnvoiEMail->GetExpediteurImpose();
  TypeCourriersSmtp enveloppes = convertisseur->Convertir(FCourriers, expediteur, FInhiberCopieCourrier);
  FCourriers.clear();
  if (FProgression) FProgression->SetValeurMax(static_cast<int32_t>(enveloppes.size()) - 1);
  FMethodeEnvoiEMail->SetProgression(FProgression.get());
  FMethodeEnvoiEMail->SetTraceur(ATraceur);
  return FMethodeEnvoiEMail->Envoyer(std::move(enveloppes), ACallback, APrioritaire);
}

}  // namespace orvane
