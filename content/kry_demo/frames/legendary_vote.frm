# The viewers' vote between two legendary variants ("frames\legendary_vote.proto_frm"):
# each candidate's card stands in its "card" container at "card_placeholder",
# with the command that votes for it and the count of its votes. The
# comparison tooltip of the two stands over the cards from 90 below the top,
# the commands and counts below it.
frame "legendary_vote"
Size = 620, 720
Label = legend_vote_title
Table = 1
Font = fonts\fontin15ptbold.vek_fnt
widget GUIWidget "vote_1"
  Position = 40, 80, 0
  Size = 260, 640
  widget GUIWidget "card"
    Position = 0, 0, 0
    Size = 260, 320
    widget GUIWidget "card_placeholder"
      Position = 0, 0, 0
      Size = 260, 320
    end
  end
  widget GUITextWidget "lbl_vote_cmd"
    Position = 0, 590, 0
    Size = 130, 40
    Label = +vote1
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 1
    Vertical align = 1
  end
  widget GUITextWidget "lbl_votes"
    Position = 130, 590, 0
    Size = 130, 40
    Label = 0
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 255, 255, 255
    Horizontal align = 3
    Vertical align = 1
  end
end
widget GUIWidget "vote_2"
  Position = 320, 80, 0
  Size = 260, 640
  widget GUIWidget "card"
    Position = 0, 0, 0
    Size = 260, 320
    widget GUIWidget "card_placeholder"
      Position = 0, 0, 0
      Size = 260, 320
    end
  end
  widget GUITextWidget "lbl_vote_cmd"
    Position = 0, 590, 0
    Size = 130, 40
    Label = +vote2
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 220, 120, 255
    Horizontal align = 1
    Vertical align = 1
  end
  widget GUITextWidget "lbl_votes"
    Position = 130, 590, 0
    Size = 130, 40
    Label = 0
    Font = fonts\fontin15ptbold.vek_fnt
    Color = 255, 255, 255, 255
    Horizontal align = 3
    Vertical align = 1
  end
end
