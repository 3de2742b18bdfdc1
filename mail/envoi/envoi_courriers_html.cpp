/*
 * Stamps each mail with its identity as it joins the batch, then takes the batch through one
 * sending. The stamps combine values fixed at construction with the mail's position, so they
 * differ within a batch. Sending moves from checks that can refuse, through the guard, to the
 * conversion, which empties the batch before the method takes the envelopes.
 */
#include "mail/envoi/envoi_courriers_html.h"

#include "foundation/base/exceptions.h"
#include "foundation/network/poste_reseau.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace orvane {

namespace {

IPtr<IResultat> Erreur(const QString& message) { return IPtr<IResultat>(Creer<TErreur>(message)); }

}  // namespace

// The random part is padded to the 16 hexadecimal digits that 64 bits can need: 0x1f becomes
// fourteen zeros followed by "1f".
TEnvoiCourriersHtml::TEnvoiCourriersHtml(const QString& nomGeneriqueProduit, const QString& nomProduitEtVersion,
                                         bool inhiberCopieCourrier)
    : FPartieVariable(QDateTime::currentDateTime().toString(u"yyyyMMddHHmmsszzz"_qs)),
      FPartieAleatoire(QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0')),
      FNomMailer(nomProduitEtVersion.isEmpty() ? nomGeneriqueProduit : nomProduitEtVersion),
      FSuffixeMessageId(SuffixeMessageId(nomGeneriqueProduit, NomDnsCompletPoste())),
      FInhiberCopieCourrier(inhiberCopieCourrier) {}

TEnvoiCourriersHtml::~TEnvoiCourriersHtml() = default;

// "Orvane Mail" on "poste1" gives ".Orvane_Mail@poste1". The loop works on UTF-16 units, so "é"
// becomes one "?" but a character stored as a surrogate pair becomes two.
QString TEnvoiCourriersHtml::SuffixeMessageId(const QString& nomGeneriqueProduit, const QString& nomMachine) {
  QString suffixe = u'.' + QString(nomGeneriqueProduit).replace(u' ', u'_') + u'@' + nomMachine;
  for (QChar& c : suffixe)
    if (c.unicode() > 127) c = u'?';
  return suffixe;
}

QString TEnvoiCourriersHtml::Separateur(size_t position) const {
  return u"NouvelleSection"_qs + FPartieVariable + QString::number(position);
}

// The position is read before the push, so the first mail gets 0, the same number that
// CreerCourrier has just put in its boundary.
void TEnvoiCourriersHtml::Ajouter(std::unique_ptr<TCourrierHtml> courrier) {
  courrier->SetNomMailer(FNomMailer);
  courrier->SetIdentifiant(FPartieVariable + QString::number(FCourriers.size()) + u'.' + FPartieAleatoire +
                           FSuffixeMessageId);
  FCourriers.push_back(std::move(courrier));
}

IPtr<IResultat> TEnvoiCourriersHtml::EnvoyerTout(const TypeParametresEmail& parametres, bool pourTest,
                                                 TCustomTraceur* traceur, bool prioritaire, ICallbackEMail* callback) {
  // The stored method doubles as the mark of a started sending and is not reset here. It is set
  // only after the parameters pass, so a call refused as incomplete can be repeated, but one
  // refused for an empty batch or by the guard cannot.
  if (FMethodeEnvoiEMail) throw Exception(SErreurInterneReentrance.Charger());
  try {
    if (parametres.ParametresIncomplets()) return Erreur(SParametresEnvoiEmailsIncomplets.Charger());
  } catch (const Exception& e) {
    return Erreur(e.Message());
  }
  FMethodeEnvoiEMail = parametres.MethodeEnvoiEMail;
  const IPtr<IConvertisseurEMail> convertisseur = parametres.ConvertisseurEMail;
  const IPtr<IProtectionEnvoi> protection = parametres.ProtectionEnvoi;
  if (FCourriers.empty() && !pourTest) return Erreur(SAucunCourrierAEnvoyer.Charger());

  if (protection) {
    // The guard sees the batch itself through a bare pointer, valid only for this call. Both ways
    // out, the exception included, take it back before the batch is emptied or destroyed.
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
  // The maximum is the last position counted from zero: three envelopes give 2. The cast comes
  // before the subtraction, so no envelopes give -1 instead of a wrapped unsigned size.
  if (FProgression) FProgression->SetValeurMax(static_cast<int32_t>(enveloppes.size()) - 1);
  FMethodeEnvoiEMail->SetProgression(FProgression.get());
  FMethodeEnvoiEMail->SetTraceur(traceur);
  return FMethodeEnvoiEMail->Envoyer(std::move(enveloppes), callback, prioritaire);
}

}  // namespace orvane
