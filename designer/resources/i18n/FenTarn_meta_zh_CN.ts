<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>WidgetMeta</name>
    <message>
        <source>Button</source>
        <translation>按钮</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>开关</translation>
    </message>
    <message>
        <source>Checkbox</source>
        <translation>复选框</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>滑块</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>进度条</translation>
    </message>
    <message>
        <source>Arc</source>
        <translation>圆弧</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>指示灯</translation>
    </message>
    <message>
        <source>Dropdown</source>
        <translation>下拉框</translation>
    </message>
    <message>
        <source>Roller</source>
        <translation>滚轮</translation>
    </message>
    <message>
        <source>Text Area</source>
        <translation>文本框</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>表格</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>图表</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>刻度盘</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>线条</translation>
    </message>
    <message>
        <source>Pipe</source>
        <translation>管道</translation>
    </message>
    <message>
        <source>Numeric Keypad</source>
        <translation>数字键盘</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>容器</translation>
    </message>
    <message>
        <source>Tab View</source>
        <translation>选项卡</translation>
    </message>
    <message>
        <source>Notification Panel</source>
        <translation>下拉屏</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>状态栏</translation>
    </message>
    <message>
        <source>Buttons and Labels</source>
        <translation>按钮与标签</translation>
    </message>
    <message>
        <source>Chart Widgets</source>
        <translation>图表控件</translation>
    </message>
    <message>
        <source>Controls and Inputs</source>
        <translation>控制与输入</translation>
    </message>
    <message>
        <source>Data and Information Display</source>
        <translation>数据与信息显示</translation>
    </message>
    <message>
        <source>Global Widgets</source>
        <translation>全局控件</translation>
    </message>
    <message>
        <source>Images and Animations</source>
        <translation>图片与动画</translation>
    </message>
    <message>
        <source>Page Containers</source>
        <translation>页面容器</translation>
    </message>
    <message>
        <source>System Operations</source>
        <translation>系统操作</translation>
    </message>
    <message>
        <source>Animated Image</source>
        <translation>动画图片</translation>
    </message>
    <message>
        <source>Check Box</source>
        <translation>复选框</translation>
    </message>
    <message>
        <source>Drop-down List</source>
        <translation>下拉框</translation>
    </message>
    <message>
        <source>Gauge</source>
        <translation>仪表</translation>
    </message>
    <message>
        <source>Tab Container</source>
        <translation>选项卡</translation>
    </message>
    <message>
        <source>Text Input</source>
        <translation>文本框</translation>
    </message>
    <message>
        <source>Custom Widgets</source>
        <translation>自定义控件</translation>
    </message>
    <message>
        <source>A bar along one screen edge, shown over every ordinary page</source>
        <translation>沿屏幕一边显示的栏，覆盖在每个普通页面之上</translation>
    </message>
    <message>
        <source>A grid of text cells; rows are separated by semicolons, cells by commas</source>
        <translation>由文本单元格组成的表格；行之间用分号分隔，单元格之间用逗号分隔</translation>
    </message>
    <message>
        <source>A line through points given as x1,y1,x2,y2,...</source>
        <translation>经过各点的线条，点按 x1,y1,x2,y2,... 给出</translation>
    </message>
    <message>
        <source>A number pad that types into a text input and confirms or cancels the entry</source>
        <translation>向文本框输入数字并确认或取消输入的数字键盘</translation>
    </message>
    <message>
        <source>A panel that groups child widgets</source>
        <translation>容纳并组合子控件的面板</translation>
    </message>
    <message>
        <source>A panel that slides down from the top edge over every page</source>
        <translation>从顶部边缘滑下、覆盖在每个页面之上的面板</translation>
    </message>
    <message>
        <source>A pipe whose dashes show the flow of a medium</source>
        <translation>以流动的虚线表示介质流动的管道</translation>
    </message>
    <message>
        <source>A push button with a text label</source>
        <translation>带文字的按钮</translation>
    </message>
    <message>
        <source>A round scale with ticks, labels and a needle</source>
        <translation>带刻度、刻度值和指针的圆形仪表</translation>
    </message>
    <message>
        <source>A round slider or level indicator</source>
        <translation>圆形滑块或数值指示</translation>
    </message>
    <message>
        <source>A status lamp that is on or off</source>
        <translation>显示亮灭状态的指示灯</translation>
    </message>
    <message>
        <source>A text field; pairs with the numeric keypad</source>
        <translation>输入文字的文本框，可与数字键盘配合使用</translation>
    </message>
    <message>
        <source>A tick box with a text</source>
        <translation>带文字的勾选框</translation>
    </message>
    <message>
        <source>A toggle switch</source>
        <translation>切换开关</translation>
    </message>
    <message>
        <source>Child widgets on tab pages; a child on tab -1 shows on every page</source>
        <translation>在各选项卡页上放置子控件；选项卡为 -1 的子控件在每一页都显示</translation>
    </message>
    <message>
        <source>Choose an option by rolling a wheel</source>
        <translation>滚动滚轮选择选项</translation>
    </message>
    <message>
        <source>Choose one option from a list that opens on click</source>
        <translation>点击展开列表，从中选择一项</translation>
    </message>
    <message>
        <source>Plays a GIF animation</source>
        <translation>播放 GIF 动画</translation>
    </message>
    <message>
        <source>Plots a series of values</source>
        <translation>以图表绘制一组数值</translation>
    </message>
    <message>
        <source>Sets a value by dragging</source>
        <translation>拖动设置数值</translation>
    </message>
    <message>
        <source>Shows a PNG, BMP or JPEG picture</source>
        <translation>显示 PNG、BMP 或 JPEG 图片</translation>
    </message>
    <message>
        <source>Shows a value as a filled bar</source>
        <translation>以填充条显示数值</translation>
    </message>
    <message>
        <source>Static or bound text</source>
        <translation>静态文本或绑定数据的文本</translation>
    </message>
</context>
<context>
    <name>PropertyMeta</name>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>背景颜色</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>Border Width</source>
        <translation>边框宽度</translation>
    </message>
    <message>
        <source>Border Color</source>
        <translation>边框颜色</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>圆角</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>可见</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>0 allows any length</source>
        <translation>0 表示不限长度</translation>
    </message>
    <message>
        <source>0 repeats for ever</source>
        <translation>0 表示无限循环</translation>
    </message>
    <message>
        <source>A date format as understood by os.date</source>
        <translation>os.date 所用的日期格式</translation>
    </message>
    <message>
        <source>Accepted characters</source>
        <translation>允许的字符</translation>
    </message>
    <message>
        <source>Active tab</source>
        <translation>当前选项卡</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>对齐方式</translation>
    </message>
    <message>
        <source>Angle range</source>
        <translation>角度范围</translation>
    </message>
    <message>
        <source>Arc width</source>
        <translation>圆弧宽度</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>Background opacity</source>
        <translation>背景不透明度</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>柱状图</translation>
    </message>
    <message>
        <source>Behaviour</source>
        <translation>行为</translation>
    </message>
    <message>
        <source>Border colour</source>
        <translation>边框颜色</translation>
    </message>
    <message>
        <source>Border width</source>
        <translation>边框宽度</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>底部</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Cells</source>
        <translation>单元格</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Chart type</source>
        <translation>图表类型</translation>
    </message>
    <message>
        <source>Clip</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Clock format</source>
        <translation>时间格式</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Column width</source>
        <translation>列宽</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>列数</translation>
    </message>
    <message>
        <source>Comma-separated values of the series</source>
        <translation>数据序列的各个值，以逗号分隔</translation>
    </message>
    <message>
        <source>Confirm key colour</source>
        <translation>确认键颜色</translation>
    </message>
    <message>
        <source>Contain</source>
        <translation>等比适应</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Corner radius</source>
        <translation>圆角半径</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>等比填满</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Dots</source>
        <translation>省略号</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>停靠边</translation>
    </message>
    <message>
        <source>End angle</source>
        <translation>结束角度</translation>
    </message>
    <message>
        <source>Endless</source>
        <translation>无限循环</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>端头</translation>
    </message>
    <message>
        <source>Fill colour</source>
        <translation>填充颜色</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>适应方式</translation>
    </message>
    <message>
        <source>Flowing</source>
        <translation>流动</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>正向</translation>
    </message>
    <message>
        <source>GIF file</source>
        <translation>GIF 文件</translation>
    </message>
    <message>
        <source>Handle</source>
        <translation>把手</translation>
    </message>
    <message>
        <source>Handle colour</source>
        <translation>把手颜色</translation>
    </message>
    <message>
        <source>Handle height</source>
        <translation>把手高度</translation>
    </message>
    <message>
        <source>Handle width</source>
        <translation>把手宽度</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>Horizontal lines</source>
        <translation>水平分隔线</translation>
    </message>
    <message>
        <source>Key colour</source>
        <translation>按键颜色</translation>
    </message>
    <message>
        <source>Key font size</source>
        <translation>按键字号</translation>
    </message>
    <message>
        <source>Key gap</source>
        <translation>按键间距</translation>
    </message>
    <message>
        <source>Key radius</source>
        <translation>按键圆角</translation>
    </message>
    <message>
        <source>Knob colour</source>
        <translation>旋钮颜色</translation>
    </message>
    <message>
        <source>L shape</source>
        <translation>L 形</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>布局</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左侧</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>折线图</translation>
    </message>
    <message>
        <source>Long text</source>
        <translation>长文本</translation>
    </message>
    <message>
        <source>Major tick every</source>
        <translation>主刻度间隔</translation>
    </message>
    <message>
        <source>Maximum length</source>
        <translation>最大长度</translation>
    </message>
    <message>
        <source>Medium colour</source>
        <translation>介质颜色</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Name or instance id of the text input the keypad types into</source>
        <translation>键盘输入的目标文本框的名称或实例 ID</translation>
    </message>
    <message>
        <source>Needle colour</source>
        <translation>指针颜色</translation>
    </message>
    <message>
        <source>Needle width</source>
        <translation>指针宽度</translation>
    </message>
    <message>
        <source>New values</source>
        <translation>更新方式</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Off colour</source>
        <translation>关闭颜色</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>On colour</source>
        <translation>开启颜色</translation>
    </message>
    <message>
        <source>One line</source>
        <translation>单行</translation>
    </message>
    <message>
        <source>Only these characters can be typed; empty allows all</source>
        <translation>只能输入这些字符；为空时不限制</translation>
    </message>
    <message>
        <source>Only users of this group may press the button; empty allows everyone</source>
        <translation>只有该用户组的用户可以按下按钮；为空时所有人都可以</translation>
    </message>
    <message>
        <source>Open at start</source>
        <translation>启动时展开</translation>
    </message>
    <message>
        <source>Open by swiping down</source>
        <translation>下滑展开</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Padding</source>
        <translation>内边距</translation>
    </message>
    <message>
        <source>Pairs of coordinates inside the widget</source>
        <translation>控件内各点的坐标，按 x,y 成对给出</translation>
    </message>
    <message>
        <source>Panel colour</source>
        <translation>面板颜色</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码输入</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Pipe colour</source>
        <translation>管道颜色</translation>
    </message>
    <message>
        <source>Placeholder</source>
        <translation>占位提示</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>数据点</translation>
    </message>
    <message>
        <source>Pressed colour</source>
        <translation>按下颜色</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>重复次数</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右侧</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转角度</translation>
    </message>
    <message>
        <source>Round</source>
        <translation>圆头</translation>
    </message>
    <message>
        <source>Round ends</source>
        <translation>圆头端点</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>行数</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>刻度</translation>
    </message>
    <message>
        <source>Scatter</source>
        <translation>散点图</translation>
    </message>
    <message>
        <source>Scroll</source>
        <translation>滚动</translation>
    </message>
    <message>
        <source>Scroll round</source>
        <translation>循环滚动</translation>
    </message>
    <message>
        <source>Scrollable</source>
        <translation>可滚动</translation>
    </message>
    <message>
        <source>Selected index</source>
        <translation>选中序号</translation>
    </message>
    <message>
        <source>Series colour</source>
        <translation>曲线颜色</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>形状</translation>
    </message>
    <message>
        <source>Shift left</source>
        <translation>左移</translation>
    </message>
    <message>
        <source>Show clock</source>
        <translation>显示时钟</translation>
    </message>
    <message>
        <source>Show handle</source>
        <translation>显示把手</translation>
    </message>
    <message>
        <source>Show labels</source>
        <translation>显示刻度值</translation>
    </message>
    <message>
        <source>Show user</source>
        <translation>显示用户</translation>
    </message>
    <message>
        <source>Slide time</source>
        <translation>滑动时长</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>方头</translation>
    </message>
    <message>
        <source>Start angle</source>
        <translation>起始角度</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>拉伸</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>样式</translation>
    </message>
    <message>
        <source>Swipe distance</source>
        <translation>滑动距离</translation>
    </message>
    <message>
        <source>T shape</source>
        <translation>T 形</translation>
    </message>
    <message>
        <source>Tab bar</source>
        <translation>选项卡栏</translation>
    </message>
    <message>
        <source>Tab bar size</source>
        <translation>选项卡栏尺寸</translation>
    </message>
    <message>
        <source>Tab names</source>
        <translation>选项卡名称</translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation>选项卡</translation>
    </message>
    <message>
        <source>Tenths of a degree</source>
        <translation>单位为 0.1 度</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>Text input</source>
        <translation>文本框</translation>
    </message>
    <message>
        <source>The options, separated by semicolons or line breaks</source>
        <translation>各个选项，以分号或换行分隔</translation>
    </message>
    <message>
        <source>The tab titles, separated by semicolons</source>
        <translation>各选项卡的标题，以分号分隔</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>厚度</translation>
    </message>
    <message>
        <source>Tick colour</source>
        <translation>刻度颜色</translation>
    </message>
    <message>
        <source>Ticked</source>
        <translation>已勾选</translation>
    </message>
    <message>
        <source>Ticks</source>
        <translation>刻度数</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>平铺</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>顶部</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>左上角</translation>
    </message>
    <message>
        <source>Track colour</source>
        <translation>轨道颜色</translation>
    </message>
    <message>
        <source>User group</source>
        <translation>用户组</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>数值列表</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Vertical lines</source>
        <translation>垂直分隔线</translation>
    </message>
    <message>
        <source>Visible rows</source>
        <translation>可见行数</translation>
    </message>
    <message>
        <source>Wrap</source>
        <translation>自动换行</translation>
    </message>
    <message>
        <source>Wrap around</source>
        <translation>循环覆盖</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X 坐标</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y 坐标</translation>
    </message>
    <message>
        <source>Y maximum</source>
        <translation>Y 轴最大值</translation>
    </message>
    <message>
        <source>Y minimum</source>
        <translation>Y 轴最小值</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
</context>
<context>
    <name>VariableMeta</name>
    <message>
        <source>Number</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>String</source>
        <translation>字符串</translation>
    </message>
    <message>
        <source>Boolean</source>
        <translation>布尔</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>Current Language</source>
        <translation>当前语言</translation>
    </message>
    <message>
        <source>Current UI language, switchable via button action or gateway point</source>
        <translation>当前界面语言，可通过按钮动作或网关点位切换</translation>
    </message>
</context>
</TS>
