// The send guard: who gets one (the sender's domain), which recipients it
// lets through (the address's exact domain, never a name or a look-alike
// domain), in which order it lists the others, and how the case-by-case
// guard asks the user.
#include "mail/envoi/protection_envoi.h"

#include "application/messages/message_simple.h"
#include "application/parametres/options_orvane.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/messages_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

const TypeDomainesProtectionEnvoi kDomaines{{u"orvane.fr"_qs, u"orvane.it"_qs},
                                            {u"orvane.fr"_qs, u"orvane.it"_qs, u"velmo.fr"_qs}};

// Starts from the default accounts and configuration and adds one sender. The display name stays
// "Support" and the address alone varies, so two calls that end in different guard decisions
// differ because of the address.
TypeParametresSmtp ParametresDe(const QString& expediteur) {
  TypeParametresSmtp p{ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()};
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  info.NomEtAdresse = CreerNomEtAdresseEMail(u"Support"_qs, expediteur);
  AjouterInfoExpediteur(p.ComptesExpediteur, info);
  return p;
}

// One mail's recipients, as "Nom|adresse" or "adresse".
struct Destinataires {
  QStringList directs;
  QStringList copies;
  QStringList caches;
};
using Courriers = std::vector<Destinataires>;

TListeCourriersHtml Composer(const Courriers& courriers) {
  TListeCourriersHtml liste;
  for (const Destinataires& destinataires : courriers) {
    auto c = std::make_unique<TCourrierHtml>(u"limite"_qs);
    // The position in this array is the recipient kind: the index is cast to
    // TypeGenreDestinataireEMail below. Reordering these three lists, or the values of that
    // enumeration, would file recipients under the wrong kind.
    const QStringList genres[] = {destinataires.directs, destinataires.copies, destinataires.caches};
    for (int g = 0; g < 3; ++g)
      for (const QString& d : genres[g])
        c->AjouterDestinataireDeGenre(d.contains(u'|')
                                          ? CreerNomEtAdresseEMail(d.section(u'|', 0, 0), d.section(u'|', 1))
                                          : CreerNomEtAdresseEMail(QString(), d),
                                      static_cast<TypeGenreDestinataireEMail>(g));
    liste.push_back(std::move(c));
  }
  return liste;
}

// A guard that notes what it is asked to confirm.
class TProtectionNotee : public TProtectionEnvoi {
 public:
  TProtectionNotee(const QStringList& domaines, bool stricte, bool reponse)
      : TProtectionEnvoi(domaines, stricte), reponse_(reponse) {}
  std::vector<QStringList> demandes;

 protected:
  // Stands in for the user: it records the addresses it is shown and returns the answer fixed at
  // construction. The size of demandes is therefore the number of questions asked, and an empty
  // vector proves that none was.
  bool ConfirmerEnvoiHorsDomaines(const QStringList& horsDomaines) override {
    demandes.push_back(horsDomaines);
    return reponse_;
  }

 private:
  bool reponse_;
};

TEST(ProtectionEnvoi, DomainesDesAdresses) {
  struct Cas {
    QString adresse;
    bool dedans;
  };
  const Cas cas[] = {
      {u"a@orvane.fr"_qs, true},       {u"a@ORVANE.Fr"_qs, true},
      {u"\"x@y\"@orvane.it"_qs, true}, {u"a@orvane.fr.pirate.com"_qs, false},
      {u"a@sousorvane.fr"_qs, false},  {u"a@orvane.fr@pirate.com"_qs, false},
      {u"orvane.fr"_qs, false},        {QString(), false},
      {u"a@mail.orvane.fr"_qs, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(EstDansDomaines(c.adresse, kDomaines.DomainesAutorises), c.dedans) << c.adresse.toStdString();
}

TEST(ProtectionEnvoi, InstanciationSelonLExpediteur) {
  struct Cas {
    QString expediteur;
    bool garde;
  };
  const Cas cas[] = {{u"support@orvane.fr"_qs, true},
                     {u"support@Orvane.IT"_qs, true},
                     {u"support@velmo.fr"_qs, false},  // allowed as recipient, not a sender domain
                     {u"secretariat@lycee.fr"_qs, false},
                     {u"support@orvane.fr.lycee.fr"_qs, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.expediteur.toStdString());
    const IPtr<IInstanciateurProtectionEnvoi> stricte(Creer<TInstanciateurProtectionEnvoi>(kDomaines));
    const IPtr<IInstanciateurProtectionEnvoi> casParCas(Creer<TInstanciateurProtectionEnvoiCasParCas>(kDomaines));
    const IPtr<IProtectionEnvoi> g1 = stricte->InstancierProtection(ParametresDe(c.expediteur));
    const IPtr<IProtectionEnvoi> g2 = casParCas->InstancierProtection(ParametresDe(c.expediteur));
    // ASSERT is needed here: for an expected guard, a null pointer would otherwise reach the casts
    // below and be dereferenced.
    ASSERT_EQ(g1 != nullptr, c.garde);
    ASSERT_EQ(g2 != nullptr, c.garde);
    if (!c.garde) continue;
    EXPECT_TRUE(dynamic_cast<TProtectionEnvoi*>(g1.get())->Stricte());
    EXPECT_NE(dynamic_cast<TProtectionEnvoiCasParCas*>(g2.get()), nullptr);
    EXPECT_FALSE(dynamic_cast<TProtectionEnvoi*>(g2.get())->Stricte());
  }
  // No domains set (the product's default): nobody gets a guard.
  const IPtr<IInstanciateurProtectionEnvoi> sansDomaines(
      Creer<TInstanciateurProtectionEnvoiCasParCas>(TypeDomainesProtectionEnvoi{}));
  // This sender does get a guard with kDomaines, so the null result here comes from the empty
  // domain lists.
  EXPECT_EQ(sansDomaines->InstancierProtection(ParametresDe(u"support@orvane.fr"_qs)), nullptr);
}

TEST(ProtectionEnvoi, DestinatairesHorsDomaines) {
  struct Cas {
    const char* nom;
    Courriers courriers;
    bool stricte;
    bool reponse;
    bool autorise;
    std::vector<QStringList> demandes;
  };
  const Cas cas[] = {
      {"tous dedans, sans question",
       {{{u"a@orvane.fr"_qs}, {u"b@velmo.fr"_qs}, {u"c@ORVANE.IT"_qs}}},
       false,
       false,
       true,
       {}},
      {"dehors : liste triée, chacun une fois, tous genres et courriers",
       {{{u"z@lycee.fr"_qs, u"a@orvane.fr"_qs}, {}, {u"b@college.fr"_qs}},
        {{u"z@lycee.fr"_qs}, {u"Parent|p@famille.fr"_qs}, {}}},
       false,
       true,
       true,
       {{u"\"Parent\" <p@famille.fr>"_qs, u"b@college.fr"_qs, u"z@lycee.fr"_qs}}},
      {"l'utilisateur annule", {{{u"z@lycee.fr"_qs}, {}, {}}}, false, false, false, {{u"z@lycee.fr"_qs}}},
      {"un nom qui porte le domaine reste dehors",
       {{{u"x@orvane.fr|z@lycee.fr"_qs}, {}, {}}},
       false,
       true,
       true,
       {{u"\"x@orvane.fr\" <z@lycee.fr>"_qs}}},
      {"domaine ressemblant dehors",
       {{{u"a@orvane.fr.lycee.fr"_qs}, {}, {}}},
       false,
       true,
       true,
       {{u"a@orvane.fr.lycee.fr"_qs}}},
      {"stricte : refus sans question", {{{u"a@orvane.fr"_qs}, {}, {u"z@lycee.fr"_qs}}}, true, true, false, {}},
      {"stricte, tous dedans", {{{u"a@orvane.fr"_qs}, {}, {}}}, true, true, true, {}},
      {"aucun courrier", {}, false, false, true, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The guard receives the address of this list. Declaring the list before the guard means it is
    // destroyed after it.
    TListeCourriersHtml courriers = Composer(c.courriers);
    const IPtr<TProtectionNotee> garde(Creer<TProtectionNotee>(kDomaines.DomainesAutorises, c.stricte, c.reponse));
    garde->SetCourriers(&courriers);
    EXPECT_EQ(garde->AutoriserEnvoi(), c.autorise);
    EXPECT_EQ(garde->demandes, c.demandes);
  }
}

TEST(ProtectionEnvoi, QuestionALUtilisateur) {
  TListeCourriersHtml courriers = Composer({{{u"b@college.fr"_qs, u"a@lycee.fr"_qs}, {}, {}}});
  const IPtr<IInstanciateurProtectionEnvoi> instanciateur(Creer<TInstanciateurProtectionEnvoiCasParCas>(kDomaines));
  // Each call creates a new guard, so no answer is carried over from one case to the next. The
  // first call runs before any message service is registered.
  const auto demander = [&] {
    const IPtr<IProtectionEnvoi> garde = instanciateur->InstancierProtection(ParametresDe(u"support@orvane.fr"_qs));
    garde->SetCourriers(&courriers);
    return garde->AutoriserEnvoi();
  };
  // Without a message service: no.
  EXPECT_FALSE(demander());

  struct Cas {
    int32_t reponse;
    bool autorise;
  };
  // kResultatOui is refused as well: the dialog offers validate and cancel, and of these three
  // results kResultatOk alone lets the mails go.
  for (const Cas c : {Cas{kResultatOk, true}, Cas{kResultatAnnuler, false}, Cas{kResultatOui, false}}) {
    SCOPED_TRACE(c.reponse);
    const IPtr<test::TMessagesEssai> messages(Creer<test::TMessagesEssai>(c.reponse));
    // The registry is shared by the whole process, so the service is registered for one case and
    // removed right after the question. The check in between is an EXPECT because an ASSERT would
    // leave the test on failure and skip the removal.
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IPileGestionMessageSimple::IID},
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages.get())));
    EXPECT_EQ(demander(), c.autorise);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    EXPECT_EQ(messages->questions,
              QStringList{u"Message interne : confirmation d'envoi de courriers électroniques à des adresses hors "
                          "Orvane|Veuillez confirmer ou annuler l'envoi de courriers électroniques à ces adresses : "
                          "a@lycee.fr, b@college.fr"_qs});
    EXPECT_EQ(messages->type, tmsConfirmation);
    EXPECT_EQ(messages->boutons, kBoutonsValiderAnnuler);
  }
}

TEST(ProtectionEnvoi, DomainesDuProduit) {
  auto& options = OptionsCommunProduits().ProtectionEnvoiCourriers;
  // These options are shared by the product, so they are copied here and put back as soon as the
  // domains have been read. The result is held by value, which lets the checks run after the
  // restoration.
  const auto anciennes = options;
  // Covers the clean-up of a typed list: spaces around an entry and a leading @ are removed, and
  // the empty entries left by the trailing semicolons are dropped, leaving two domains.
  options.domainesexpediteur = u" @orvane.fr ;orvane.it;;"_qs;
  options.domainesautorises = u"velmo.fr"_qs;
  const TypeDomainesProtectionEnvoi d = DomainesProtectionEnvoiProduit();
  options = anciennes;
  EXPECT_EQ(d.DomainesExpediteur, (QStringList{u"orvane.fr"_qs, u"orvane.it"_qs}));
  EXPECT_EQ(d.DomainesAutorises, QStringList{u"velmo.fr"_qs});
}

}  // namespace
}  // namespace orvane
